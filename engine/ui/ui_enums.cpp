/*
 * Maps enum values to their names and back through tables in which a name's index is the
 * enumerator's value. enumNames picks a table by argument type, and readEnumName searches the one
 * it is given, so each table must keep the order of its enum.
 */
#include "engine/ui/ui_enums.h"

#include <nlohmann/json.hpp>

namespace eng {

namespace {
constexpr const char* kHAlign[] = {"left", "center", "right"};
constexpr const char* kVAlign[] = {"top", "middle", "bottom"};
constexpr const char* kSprite[] = {"none",    "rect",       "roundedRect", "circle",  "ring",      "star",
                                   "pause",   "play",       "next",        "restart", "home",      "camera",
                                   "arrowLeft", "arrowRight", "arrowUp",   "arrowDown", "coin",    "clock",
                                   "lock",    "check",      "close",       "gear",    "flame",
                                   "share"};
constexpr const char* kFill[] = {"none", "horizontal", "vertical", "radial"};
// Compares lengths only: a kind added without a name fails to build, but two swapped names would
// still compile.
static_assert(std::size(kSprite) == static_cast<size_t>(SpriteKind::Count));
}  // namespace

std::span<const char* const> enumNames(HAlign) { return kHAlign; }
std::span<const char* const> enumNames(VAlign) { return kVAlign; }
std::span<const char* const> enumNames(SpriteKind) { return kSprite; }
std::span<const char* const> enumNames(FillMethod) { return kFill; }

int readEnumName(const json& j, std::span<const char* const> names, const std::string& where) {
    std::string known;
    // Built before the type check because both errors quote it.
    for (const char* n : names) known += (known.empty() ? "" : ", ") + std::string(n);
    if (!j.is_string()) wrongType(where, ("one of: " + known).c_str(), j);
    const std::string s = j.get<std::string>();
    // The match is exact, case included: in kHAlign "center" gives 1, while "Center" ends in the
    // error below.
    for (size_t i = 0; i < names.size(); ++i)
        if (s == names[i]) return static_cast<int>(i);
    throw DataError(where, "unknown name '" + s + "': expected one of " + known);
}

}  // namespace eng
