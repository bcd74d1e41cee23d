// The registry of every key the game keeps in the saved store (eng::PrefsStore): the fixed keys, the
// values some of them take, and the builders of the composed keys. Pure functions, no state.
//
// A composed key joins literal pieces and decimal indices with nothing in between. The odd spellings
// ("Varitation_Selcted_") and the two "objectSelected" pieces, with and without a trailing underscore,
// are the keys as saved progress knows them; changing a letter orphans every player's saved value.
#pragma once

#include <string>
#include <string_view>

namespace game {

// Fixed keys. Type, and the value read when absent, in the comments.
inline constexpr std::string_view kPlayerCash = "PlayerCash";                // int, 0: in-game cash
inline constexpr std::string_view kMaxClearedLevelNo = "MaxClearedLevelNo";  // int, 0: highest unlocked level index
inline constexpr std::string_view kControllerDPDV = "ControllerDPDV";        // int, 0: 0 touch, 1 tilt, 2 wheel
inline constexpr std::string_view kQualityDPDV = "QualityDPDV";              // int, 0: 0 low, 1 medium, 2 high
inline constexpr std::string_view kReverseCamMode = "ReverseCamMode";        // string: kOn or kOff
inline constexpr std::string_view kGameVolume = "GameVolume";                // float, kGameVolumeDefault: 0 to 1
inline constexpr std::string_view kSFXVolume = "SFXVolume";                  // float, kGameVolumeDefault: 0 to 1
inline constexpr std::string_view kRumble = "Rumble";                        // string: kOff switches rumble off
inline constexpr std::string_view kKeyBindings = "KeyBindings";              // string: eng::ActionMap's line
inline constexpr std::string_view kDeclined = "declined";                    // int: 1 consent not given, 0 given
inline constexpr std::string_view kPrivacyAccepted = "PrivacyAccepted";      // int, 0: 0 consent not given
inline constexpr std::string_view kGetReward = "GetReward";                  // string, "": kTrue once rewarded
inline constexpr std::string_view kGhostOn = "GhostOn";                      // int, 1: 1 the best run's ghost drives along, 0 not

inline constexpr float kGameVolumeDefault = 1.0f;  // GameVolume and SFXVolume: the only absent value other than 0 and ""

// String values with a meaning.
inline constexpr std::string_view kOn = "ON";                // ReverseCamMode: look back while reversing
inline constexpr std::string_view kOff = "OFF";              // ReverseCamMode: do not
inline constexpr std::string_view kPurchased = "Purchased";  // bought item and bought variation keys
inline constexpr std::string_view kTrue = "true";            // GetReward after a granted reward

// Composed keys. level: 0-based index on the level map; category: garage category (0 holds the
// vehicles); item: index within the category; mod: index within the item's modifications; variation:
// index within the modification. Indices are meant to be >= 0; a negative one keeps its minus sign,
// so it names a key that no valid index produces.

// int, 0: stars of the level's latest completion, 1 to 3; 0 never completed.
// "Level_" L "Stars_"
std::string levelStarsKey(int level);

// int, 0: index of the selected item of the category (for category 0, the vehicle driven).
// "purchaseable_Category_" C "purchaseable_objectSelected"
std::string selectedItemKey(int category);

// string, "": kPurchased once the item has been bought.
// "purchaseable_Category_" C "ItemNo_" I
std::string boughtItemKey(int category, int item);

// string, "": kPurchased once the variation of the item's modification has been bought.
// "purchaseable_Category_" C "ItemNo_" I "ModNo_" M "Variation_Selected_" V
std::string boughtVariationKey(int category, int item, int mod, int variation);

// int, 0: index of the variation applied to the item's modification; 0 is the first variation.
// "purchaseable_Category_" C "purchaseable_objectSelected_" I "Mod_Selected_" M "Varitation_Selcted_"
std::string appliedVariationKey(int category, int item, int mod);

}  // namespace game
