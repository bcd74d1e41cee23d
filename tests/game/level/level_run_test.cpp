// The level run around the driving: the count-down and its display, pause and resume with the back
// key, the settings panel, the saved control type, and the panel buttons that restart the level or
// leave for the menu through the loading panel.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/ads/scripted_primary_network.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controls.h"
#include "game/driving/autopilot_run.h"
#include "game/flow/saved_keys.h"
#include "game/level/gameplay_handler.h"
#include "game/menu/ui_handler.h"
#include "game/services/ads_manager.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

// Each test loads a real level, acts on it through scripted taps and clicks, direct writes to
// handler fields and counted frames, then reads back panels, time scale, timer and flags. The
// engine comes up with loadLevel unless a test calls makeEngine first to save a preference before
// the level starts. Looping tests call endEngine between cases so that no panel, time scale or
// saved choice carries over. Objects belong to the loaded scene and are looked up again after a
// scene change, while UIHandler::levelSelected and the GameplayHandler flags are static and are
// read across it.
constexpr const char* kPause = "Canvas/PausePanel";

using LevelRun = LevelFixture;

TEST_F(LevelRun, BackKeyPausesAndResumesTheCountDown) {
    loadLevel(0);
    EXPECT_EQ(level().timerText->text, "30") << "before the first frame the limit is shown as it is";
    frames(5);
    EXPECT_EQ(level().coinsText->text, "0/10");
    // The number of ads shown so far is taken as a base, so the check below counts just the one
    // that the pause adds.
    const int interstitials = primaryAds().shows(eng::ScriptedAd::Interstitial);

    act("tap Escape");
    EXPECT_TRUE(shown(kPause));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(primaryAds().shows(eng::ScriptedAd::Interstitial), interstitials + 1) << "pausing shows an ad";
    const float pausedAt = level().currentLevel_Ttime;
    frames(50);
    EXPECT_EQ(level().currentLevel_Ttime, pausedAt) << "the count-down stands still while paused";

    act("tap Escape");
    EXPECT_FALSE(shown(kPause));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(level().currentLevel_Ttime, pausedAt) << "the resuming frame itself ran at time scale 0";
    frames(10);
    EXPECT_NEAR(level().currentLevel_Ttime, pausedAt - 10 * kFrame, 1e-4f) << "and goes on from the same value";

    // After the frame the value is still above zero, so the text comes from a running count-down
    // and not from one that has run out. Rounding up would show "1" here.
    level().currentLevel_Ttime = 0.45f;
    frames(1);
    EXPECT_EQ(level().timerText->text, "0") << "the display never shows decimals";
}

TEST_F(LevelRun, CoinsSpinAboutTheirOwnAxisCollectedOrNot) {
    loadLevel(0);
    frames(1);
    auto& coins = level().coins;
    ASSERT_EQ(coins.size(), 10u);
    // The spin has to reach an inactive coin as well: its rotation is compared below with the same
    // turn as the others.
    coins[1]->setActive(false);  // as a collected coin is
    std::vector<eng::quat> before;
    for (auto* c : coins) before.push_back(c->transform().localRotation());
    frames(10);
    // The expected turn is 150 degrees per second about z over ten frames. Multiplied on the right
    // of the old rotation, it turns about the coin's own axis, however the coin is placed.
    const eng::quat turn = eng::eulerDegrees({0.0f, 0.0f, 150.0f * 10 * kFrame});
    // A quaternion and its negative stand for the same rotation, so the absolute value of the dot
    // product is compared with 1.
    for (size_t i = 0; i < coins.size(); ++i)
        EXPECT_NEAR(std::abs(glm::dot(coins[i]->transform().localRotation(), before[i] * turn)), 1.0f, 1e-5f) << "coin " << i;
}

TEST_F(LevelRun, BackKeyDoesNothingWhileAnotherPanelIsShown) {
    for (const char* panel : {"Canvas/LevelFailPanel", "Canvas/LevelCompletePanel", "Canvas/WatchVideoPanel", "Canvas/SettingsPanel"}) {
        SCOPED_TRACE(panel);
        // A fresh engine for each panel keeps the one switched on in the previous pass from
        // blocking the key in this one.
        endEngine();
        loadLevel(0);
        frames(2);
        // Switching the panel on by hand leaves the time scale at 1, so a pause caused by the key
        // would show up in both checks below.
        object(panel).setActive(true);
        act("tap Escape");
        EXPECT_FALSE(shown(kPause));
        EXPECT_EQ(timeScale(), 1.0f);
    }
}

// The settings lie over the pause panel, and both stay shown together. The same key is tapped with
// the settings open and again after closing them, which shows that the open panel is what blocks
// it.
TEST_F(LevelRun, SettingsOpenFromThePauseAndBlockTheBackKeyUntilClosed) {
    loadLevel(0);
    frames(2);
    act("tap Escape");
    act("click Canvas/PausePanel/Card/Settings");
    EXPECT_TRUE(shown("Canvas/SettingsPanel"));
    act("tap Escape");
    EXPECT_TRUE(shown(kPause)) << "the back key is ignored over the settings";
    EXPECT_EQ(timeScale(), 0.0f);
    act("click Canvas/SettingsPanel/Card/Close");
    EXPECT_FALSE(shown("Canvas/SettingsPanel"));
    EXPECT_EQ(timeScale(), 0.0f) << "the settings leave the time scale alone";
    act("tap Escape");
    EXPECT_FALSE(shown(kPause));
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(LevelRun, ResumeAppliesTheControlTypeSavedWhilePaused) {
    struct Case {
        int saved, expected;
    };
    // The types 0 to 2 are taken as saved, while 7 and -1, on either side of that range, fall back
    // to 0.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{0, 0}, Case{7, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.saved);
        loadLevel(0);
        frames(2);
        auto& controls = eng::VehicleControls::in(engine());
        // A saved type is applied at level start, so this holds only if the previous case's value
        // went away with its engine.
        ASSERT_EQ(controls.controllerType(), 0);
        act("tap Escape");
        prefs().setInt(game::kControllerDPDV, c.saved);
        // One frame passes before the check, so a change picked up by per-frame code would be
        // noticed.
        frames(1);
        EXPECT_EQ(controls.controllerType(), 0) << "saving alone changes nothing";
        act("click Canvas/PausePanel/Card/Resume");
        EXPECT_EQ(controls.controllerType(), c.expected);
        EXPECT_FALSE(shown(kPause));
        EXPECT_EQ(timeScale(), 1.0f);
        endEngine();
    }
}

TEST_F(LevelRun, LevelStartAppliesTheSavedControlType) {
    // The preferences need an engine, and the value must be there before loadLevel, since the
    // level takes the type up as it starts.
    makeEngine();
    prefs().setInt(game::kControllerDPDV, 2);
    loadLevel(1);
    EXPECT_EQ(eng::VehicleControls::in(engine()).controllerType(), 2);
}

TEST_F(LevelRun, RestartReplaysTheSameLevelFromScratch) {
    loadLevel(1);
    game::AutopilotRun run(1);
    // The autopilot drives level 1 for at most 3000 frames. The assertions after it make sure that
    // there are coins and a count to reset; without them the zeros expected after the restart
    // would prove nothing.
    ASSERT_TRUE(runUntil([&] { return run.step(engine()); }, 60 * 50));
    ASSERT_TRUE(run.outcome()->finished);
    ASSERT_GT(level().coins_Collected, 0);
    ASSERT_GT(level().count, 0);
    // Taken before the scene is loaded again, to tell afterwards whether the same ad manager
    // survived and whether any banner was added.
    game::AdsManager* ads = game::AdsManager::_instance;
    const size_t banners = primaryAds().bannerCount();

    act("click Canvas/LevelCompletePanel/Card/Restart");
    EXPECT_EQ(engine().scenes().activeSceneIndex(), kLevelScene);
    // The restarted level has the same scene index as the finished one, so the index alone does
    // not prove a reload. This frame lets the new scene run before its counters are read.
    frames(1);
    auto& gh = level();
    EXPECT_EQ(game::UIHandler::levelSelected, 1);
    EXPECT_NE(engine().scene().findPath("CloudBridgeData"), nullptr);
    EXPECT_EQ(gh.coins_Collected, 0);
    EXPECT_EQ(gh.count, 0);
    EXPECT_NEAR(gh.currentLevel_Ttime, gh.levels_Data.at(1).total_Time - kFrame, 1e-4f) << "one frame into the new run";
    EXPECT_TRUE(gh.useTimer);
    EXPECT_FALSE(shown("Canvas/LevelCompletePanel"));
    for (auto* b : gh.levelCompleteButtons) EXPECT_FALSE(b->interactable());
    EXPECT_LT(glm::distance(vehicle().transform().position(), eng::vec3(0.0f, 1.2f, 0.0f)), 1.0f) << "back at the start";
    EXPECT_EQ(engine().scene().findObjectsOfType<game::AdsManager>().size(), 1u) << "the scene's second ad manager removed itself";
    EXPECT_EQ(game::AdsManager::_instance, ads);
    EXPECT_EQ(primaryAds().bannerCount(), banners) << "the ads are set up once per process";
    EXPECT_EQ(timeScale(), 1.0f);
}

// The menu-bound buttons: their flags, then the menu scene through the loading panel's bar.
struct LeaveCase {
    const char* panel;
    const char* button;
    // Written to UIHandler::levelSelected just before the click. It can be 3, which is not loaded
    // as a level here.
    int levelAtPress;
    // The values expected in fromNextGButton and fromNextLButton after the click.
    bool nextG, nextL;
};

class LeaveForTheMenu : public LevelFixture, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveForTheMenu, SetsTheMenuFlagAndLoadsTheMenuThroughTheLoadingBar) {
    const LeaveCase c = GetParam();
    // A case for level 3 plays in level 2; the press then sees 3 through the static selection set
    // below.
    loadLevel(c.levelAtPress < 3 ? c.levelAtPress : 2);
    frames(2);
    object(c.panel).setActive(true);
    // The complete panel is shown without a finished run, so its buttons must be made usable by
    // hand or the click would be ignored.
    for (auto* b : level().levelCompleteButtons) b->setInteractable(true);
    game::UIHandler::levelSelected = c.levelAtPress;

    act(std::string("click ") + c.panel + "/Card/" + c.button);
    EXPECT_EQ(game::GameplayHandler::fromNextGButton, c.nextG);
    EXPECT_EQ(game::GameplayHandler::fromNextLButton, c.nextL);
    EXPECT_TRUE(shown("Canvas/LoadingPanel"));
    EXPECT_EQ(game::UIHandler::levelSelected, c.levelAtPress) << "the level choice stays the menu's";

    std::vector<float> bar;
    auto* slider = object("Canvas/LoadingPanel/Bar").getComponent<eng::Slider>();
    ASSERT_NE(slider, nullptr);
    // The value is read before each frame, because the frame may replace the level scene and the
    // slider with it. The limit of 300 frames ends the loop if the menu never comes.
    for (int i = 0; i < 300 && engine().scenes().activeSceneIndex() == kLevelScene; ++i) {
        bar.push_back(slider->value());
        frames(1);
        // Looked up again only while the level is still active; in the menu scene the old pointer
        // must not be used.
        if (engine().scenes().activeSceneIndex() == kLevelScene) slider = object("Canvas/LoadingPanel/Bar").getComponent<eng::Slider>();
    }
    ASSERT_EQ(engine().scenes().activeSceneIndex(), kMenuScene);
    // With fewer than two samples the comparison of the first and last values could not show a
    // rise.
    ASSERT_GE(bar.size(), 2u);
    for (size_t i = 1; i < bar.size(); ++i) EXPECT_GE(bar[i], bar[i - 1]) << "the bar only rises";
    EXPECT_LT(bar.front(), bar.back()) << "the bar rises while the menu loads";
    EXPECT_LE(bar.back(), 100.0f);
    EXPECT_EQ(engine().scene().findObjectOfType<game::GameplayHandler>(), nullptr);
}

// Home sets fromNextGButton on each of the three panels. Next depends on the selected level: at 2
// it sets fromNextLButton, at 3 it sets the same flag as Home.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LeaveForTheMenu,
    testing::Values(LeaveCase{"Canvas/PausePanel", "Home", 0, true, false},
                    LeaveCase{"Canvas/LevelFailPanel", "Home", 1, true, false},
                    LeaveCase{"Canvas/LevelCompletePanel", "Home", 2, true, false},
                    LeaveCase{"Canvas/LevelCompletePanel", "Next", 2, false, true},  // the level map opens
                    LeaveCase{"Canvas/LevelCompletePanel", "Next", 3, true, false}),
    [](const testing::TestParamInfo<LeaveCase>& info) {
        // Test names may not contain a slash, so the part up to it is cut: "Canvas/PausePanel"
        // with Home at 0 becomes "PausePanelHomeAtLevel0".
        const std::string panel = info.param.panel;
        return panel.substr(panel.find('/') + 1) + info.param.button + "AtLevel" + std::to_string(info.param.levelAtPress);
    });

// The panel is switched on without a completed run, so its buttons are still unusable. The click
// must then neither start the loading nor set a flag.
TEST_F(LevelRun, CompleteButtonsIgnoreClicksUntilUsable) {
    loadLevel(0);
    frames(2);
    object("Canvas/LevelCompletePanel").setActive(true);
    act("click Canvas/LevelCompletePanel/Card/Next");
    EXPECT_FALSE(shown("Canvas/LoadingPanel"));
    EXPECT_FALSE(game::GameplayHandler::fromNextLButton);
}

}  // namespace
}  // namespace gametest
