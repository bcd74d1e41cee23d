/*
 * Composes store keys through one join helper, so the builders hold just the order of pieces and
 * indices. They check no range: an index is written as it comes.
 */
#include "game/flow/saved_keys.h"

#include <charconv>
#include <initializer_list>
#include <variant>

namespace game {

namespace {

using Piece = std::variant<std::string_view, int>;

// Joins literal pieces and indices in plain decimal, with nothing between them.
std::string join(std::initializer_list<Piece> pieces) {
    std::string key;
    key.reserve(96);
    for (const Piece& p : pieces) {
        if (const auto* text = std::get_if<std::string_view>(&p)) {
            key += *text;
        } else {
            // Sixteen characters hold any 32-bit int, at most 11 with the minus sign, so the
            // conversion cannot run out of room; the digits carry no terminator, hence the append
            // by range.
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, std::get<int>(p)).ptr;
            key.append(digits, end);
        }
    }
    return key;
}

constexpr std::string_view kCategory = "purchaseable_Category_";

}  // namespace

std::string levelStarsKey(int level) { return join({"Level_", level, "Stars_"}); }

std::string selectedItemKey(int category) { return join({kCategory, category, "purchaseable_objectSelected"}); }

std::string boughtItemKey(int category, int item) { return join({kCategory, category, "ItemNo_", item}); }

std::string boughtVariationKey(int category, int item, int mod, int variation) {
    return join({kCategory, category, "ItemNo_", item, "ModNo_", mod, "Variation_Selected_", variation});
}

std::string appliedVariationKey(int category, int item, int mod) {
    // Indices 0, 2 and 1 give
    // "purchaseable_Category_0purchaseable_objectSelected_2Mod_Selected_1Varitation_Selcted_".
    return join({kCategory, category, "purchaseable_objectSelected_", item, "Mod_Selected_", mod,
                 "Varitation_Selcted_"});
}

}  // namespace game
