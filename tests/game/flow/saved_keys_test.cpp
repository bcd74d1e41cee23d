#include "game/flow/saved_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/action_map.h"
#include "engine/platform/rumble.h"

namespace {

// Typed a second time on purpose: a one-letter slip in a saved key orphans every player's value.
TEST(SavedKeys, FixedKeysHaveTheirExactText) {
    EXPECT_EQ(game::kPlayerCash, "PlayerCash");
    EXPECT_EQ(game::kMaxClearedLevelNo, "MaxClearedLevelNo");
    EXPECT_EQ(game::kControllerDPDV, "ControllerDPDV");
    EXPECT_EQ(game::kQualityDPDV, "QualityDPDV");
    EXPECT_EQ(game::kReverseCamMode, "ReverseCamMode");
    EXPECT_EQ(game::kGameVolume, "GameVolume");
    EXPECT_EQ(game::kDeclined, "declined");
    EXPECT_EQ(game::kPrivacyAccepted, "PrivacyAccepted");
    EXPECT_EQ(game::kGetReward, "GetReward");
    EXPECT_EQ(game::kGameVolumeDefault, 1.0f);
    EXPECT_EQ(game::kSFXVolume, "SFXVolume");
    // The engine reads these two at start under its own names: both must name the same entry.
    EXPECT_EQ(game::kRumble, eng::kRumbleKey);
    EXPECT_EQ(game::kKeyBindings, eng::kKeyBindingsKey);
}

TEST(SavedKeys, ComposedKeysJoinPiecesAndDecimalIndices) {
    struct Case {
        std::string built;
        const char* expected;
    };
    const Case cases[] = {
        // Level 3, category 0, item 2, modification 1, variation 4, written out in full.
        {game::levelStarsKey(3), "Level_3Stars_"},
        {game::selectedItemKey(0), "purchaseable_Category_0purchaseable_objectSelected"},
        {game::boughtItemKey(0, 2), "purchaseable_Category_0ItemNo_2"},
        {game::boughtVariationKey(0, 2, 1, 4), "purchaseable_Category_0ItemNo_2ModNo_1Variation_Selected_4"},
        {game::appliedVariationKey(0, 2, 1), "purchaseable_Category_0purchaseable_objectSelected_2Mod_Selected_1Varitation_Selcted_"},
        // Zero indices: the applied-variation key ends in its last piece and nothing after it.
        {game::levelStarsKey(0), "Level_0Stars_"},
        {game::appliedVariationKey(0, 0, 0), "purchaseable_Category_0purchaseable_objectSelected_0Mod_Selected_0Varitation_Selcted_"},
        {game::boughtVariationKey(0, 0, 0, 0), "purchaseable_Category_0ItemNo_0ModNo_0Variation_Selected_0"},
        // Several digits: plain decimal, no padding or grouping.
        {game::levelStarsKey(1), "Level_1Stars_"},
        {game::levelStarsKey(11), "Level_11Stars_"},
        {game::levelStarsKey(14), "Level_14Stars_"},
        {game::selectedItemKey(12), "purchaseable_Category_12purchaseable_objectSelected"},
        {game::boughtItemKey(3, 10), "purchaseable_Category_3ItemNo_10"},
        {game::boughtVariationKey(10, 11, 12, 13), "purchaseable_Category_10ItemNo_11ModNo_12Variation_Selected_13"},
        {game::appliedVariationKey(2, 1000, 7), "purchaseable_Category_2purchaseable_objectSelected_1000Mod_Selected_7Varitation_Selcted_"},
        {game::levelStarsKey(2147483647), "Level_2147483647Stars_"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

}  // namespace
