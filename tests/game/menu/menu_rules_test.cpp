// The menu's pure rules: cash text, garage browsing, the panel line, the loading screen's bar and
// its ad switches, and the menu camera's glide factors.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/driving/camera_focus_handler.h"
#include "game/menu/menu_rules.h"

namespace game {
namespace {

// Feeds fixed inputs to the menu's pure functions and compares the results, with no engine, scene
// or store involved. Most of the cases sit at the edges, where the rules change: the ends of a
// list, an index out of range, a bar that is already full or a negative time step.
TEST(MenuRules, CashText) {
    const struct {
        int amount;
        const char* text;
    } cases[] = {{0, "0$"}, {250, "250$"}, {1500, "1500$"}, {-5, "-5$"}, {2147483647, "2147483647$"}};
    for (const auto& c : cases) EXPECT_EQ(cashText(c.amount), c.text) << c.amount;
}

TEST(MenuRules, BrowseStepWrapsAtBothEndsAndTakesOnlyTheExactWords) {
    // A step names the item to show and the one to hide. From item 2 of 3, "Right" shows 0 and
    // hides 2. With a single item both are 0, so a caller that hides after showing would leave
    // nothing visible.
    const struct {
        int selected, count;
        const char* direction;
        std::optional<BrowseStep> step;
    } cases[] = {
        {0, 3, "Right", BrowseStep{1, 0}}, {2, 3, "Right", BrowseStep{0, 2}}, {0, 3, "Left", BrowseStep{2, 0}},
        {1, 3, "Left", BrowseStep{0, 1}},  {0, 1, "Right", BrowseStep{0, 0}}, {0, 1, "Left", BrowseStep{0, 0}},
        {1, 3, "right", std::nullopt},     {1, 3, "LEFT", std::nullopt},      {1, 3, "", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = browseStep(c.selected, c.count, c.direction);
        // Stops the test on a mismatch, because the lines below read c.step whenever got holds a
        // value.
        ASSERT_EQ(got.has_value(), c.step.has_value()) << c.direction << " from " << c.selected;
        if (got) {
            EXPECT_EQ(got->shown, c.step->shown) << c.direction << " from " << c.selected;
            EXPECT_EQ(got->hidden, c.step->hidden) << c.direction << " from " << c.selected;
        }
    }
}

TEST(MenuRules, PanelLinks) {
    const struct {
        int index, next, previous;
    } cases[] = {{0, 1, 1}, {1, 2, 0}, {2, 3, 1}, {4, 5, 3}, {5, -1, 4}};
    // The ends are not symmetric: the last of six panels has next -1, while panel 0 has previous
    // 1.
    for (const auto& c : cases) {
        const PanelLinks l = panelLinks(c.index, 6);
        EXPECT_EQ(l.next, c.next) << c.index;
        EXPECT_EQ(l.previous, c.previous) << c.index;
    }
}

TEST(MenuRules, TheLoadingBarRisesBy15ASecondUntil60) {
    EXPECT_FLOAT_EQ(loadingBarValue(0.0f, 1.0f), 15.0f);
    // The limit is tested before the step is added: 59 is below 60, so 0.2 s adds 3 and gives 62,
    // which then stays.
    EXPECT_FLOAT_EQ(loadingBarValue(59.0f, 0.2f), 62.0f) << "it stops at 60 or just above";
    EXPECT_FLOAT_EQ(loadingBarValue(62.0f, 0.2f), 62.0f);
    float v = 0.0f;
    for (int i = 0; i < 200; ++i) v = loadingBarValue(v, 0.02f);  // 4 s at 50 frames a second
    // 200 steps of 0.3 make 60, but rounding may leave the sum just below it and allow one more
    // step, hence a tolerance slightly above 0.3.
    EXPECT_NEAR(v, 60.0f, 0.31f);
}

TEST(MenuRules, LoadingScreenSwitches) {
    const char* expected[] = {"interstitial_store", "interstitial_storeparts1", "interstitial_storeparts2", "interstitial_levelselection",
                              "interstitial_gameplayloading"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(loadingScreenSwitch(i), expected[i]) << i;
    EXPECT_TRUE(loadingScreenSwitch(5).empty());
    EXPECT_TRUE(loadingScreenSwitch(-1).empty());
}

TEST(MenuRules, FocusFactors) {
    // The position factor fits 3 times the seconds, held between 0 and 1; the rotation factor fits
    // 30 times, so it is full after 1/30 s.
    EXPECT_FLOAT_EQ(focusPositionFactor(1.0f / 60.0f), 0.05f);
    EXPECT_FLOAT_EQ(focusPositionFactor(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(focusPositionFactor(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(focusRotationFactor(0.0), 0.0f);
    EXPECT_FLOAT_EQ(focusRotationFactor(1.0 / 60.0), 0.5f);
    EXPECT_FLOAT_EQ(focusRotationFactor(1.0 / 30.0), 1.0f);
    EXPECT_FLOAT_EQ(focusRotationFactor(100.0), 1.0f);
}

}  // namespace
}  // namespace game
