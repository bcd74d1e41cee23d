// The menu's panel line on the real menu scene: next, previous and the back key, the extra panels,
// the loading screen's block of the back key, the hand-over from the level's "Home" and "Next",
// starting a level, and the quit, share and store buttons.
#include <string>

#include "engine/platform/ads/scripted_primary_network.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/render/orbit_control.h"
#include "game/driving/camera_focus_handler.h"
#include "game/level/gameplay_handler.h"
#include "game/menu/menu_loading_screen.h"
#include "game/menu/ui_handler.h"
#include "game/services/ads_manager.h"
#include "game/services/remote_switches.h"
#include "tests/game/menu/menu_fixture.h"

namespace gametest {
namespace {

using MenuFlow = MenuFixture;

// Returns the index of the active panel, or -1 when none is active. With panels 1 and 4 both
// active the result is -2, so a test that expects panel 4 also fails when the old panel was left
// on.
int shownPanel(const game::UIHandler& m) {
    int found = -1;
    for (size_t i = 0; i < m.uIPanels.size(); ++i)
        if (m.uIPanels[i]->activeSelf()) found = found < 0 ? static_cast<int>(i) : -2;  // -2: more than one
    return found;
}

// One object carries both camera components, the focus handler and the orbit control. The two
// helpers below read their enabled flags separately, so a test can check that one was switched off
// when the other was switched on.
eng::GameObject& rig(const MenuFixture& f) { return f.object("MenuRig"); }

bool focusOn(const MenuFixture& f) { return rig(f).getComponent<game::CameraFocusHandler>()->enabled(); }
bool orbitOn(const MenuFixture& f) { return rig(f).getComponent<eng::OrbitControl>()->enabled(); }

// An interstitial counts as asked for when the scripted network has shown one or when the ads
// manager has raised its own flag. Nothing here resets either of them, so a test has to make its
// "not asked" checks before the step that does ask.
bool interstitialAsked(MenuFixture& f) {
    return f.primaryAds().shows(eng::ScriptedAd::Interstitial) > 0 || game::AdsManager::Instance(f.engine()).showAdmobInsterstitial;
}

TEST_F(MenuFlow, StartsOnTheMainPanelAndThreeNextStepsReachTheSecondModificationPanel) {
    startMenu();
    auto& m = menu();
    EXPECT_EQ(m.uICounter, 1);
    EXPECT_EQ(shownPanel(m), 1);
    EXPECT_TRUE(extraShown(3) && extraShown(4));
    EXPECT_TRUE(orbitOn(*this));
    EXPECT_FALSE(focusOn(*this));
    EXPECT_TRUE(engine().get<eng::AppServices>().keepScreenAwake());

    // The steps run back to back with no time between them, from panel 1 to panel 4. The loading
    // screen raised by the first step is still up during the others, so this also shows that it
    // does not hold back NextButton.
    for (int i = 0; i < 3; ++i) m.NextButton();
    EXPECT_EQ(m.uICounter, 4);
    EXPECT_EQ(shownPanel(m), 4);
    EXPECT_TRUE(m.isModify);
    EXPECT_EQ(m.modSelected, 1);
    EXPECT_TRUE(focusOn(*this));
    EXPECT_FALSE(orbitOn(*this));
    // The viewpoint depends on the panel: the paint panel, 3, uses viewpoint 0, and this one uses
    // viewpoint 2.
    EXPECT_EQ(rig(*this).getComponent<game::CameraFocusHandler>()->targetIndex, 2);
    EXPECT_TRUE(extraShown(5)) << "each step onto panels 2 to 5 shows the loading screen";
    // The screen index is not simply the panel number less two: panel 2 gives 0, panel 4 gives 1,
    // panel 5 gives 3 and a level start gives 4. After several steps the last one decides.
    EXPECT_EQ(loading().screenIndex, 1);
}

// The key toggles between panels 0 and 1: from the main panel it goes down to the quit panel, and
// from there it returns instead of quitting. Extra panels 3 and 4 go with the main panel, so they
// hide and come back with it.
TEST_F(MenuFlow, TheBackKeyWalksToTheQuitPanelAndBack) {
    startMenu();
    back();
    EXPECT_EQ(shownPanel(menu()), 0);
    EXPECT_EQ(menu().uICounter, 0);
    EXPECT_FALSE(extraShown(3) || extraShown(4));
    back();
    EXPECT_EQ(shownPanel(menu()), 1);
    EXPECT_TRUE(extraShown(3) && extraShown(4));
    click("Canvas/MainPanel/Exit");
    EXPECT_EQ(shownPanel(menu()), 0) << "the on-screen previous button does the same";
    click("Canvas/QuitPanel/Card/Stay");
    EXPECT_EQ(shownPanel(menu()), 1);
}

TEST_F(MenuFlow, TheLoadingScreenBlocksTheBackKeyForItsFourSeconds) {
    startMenu();
    click("Canvas/MainPanel/Play");
    ASSERT_EQ(shownPanel(menu()), 2);
    ASSERT_TRUE(extraShown(5));
    EXPECT_EQ(loading().screenIndex, 0);
    // The flag is static and belongs to no single menu object, so a screen that ended without
    // setting it back would leave the key blocked for the next menu too.
    EXPECT_FALSE(game::MenuLoadingScreen::escapeStatus);
    back();
    EXPECT_EQ(shownPanel(menu()), 2) << "the back key does nothing while the screen runs";
    EXPECT_TRUE(extraShown(5));
    // The two runs straddle the limit: at 3.5 s the screen must still be up, and the further 0.6 s
    // brings the total to at least 4.1 s, just past the 4 s.
    runGame(3.5);
    EXPECT_TRUE(extraShown(5));
    runGame(0.6);
    EXPECT_FALSE(extraShown(5)) << "the screen closes itself 4 s after it showed";
    EXPECT_TRUE(game::MenuLoadingScreen::escapeStatus);
    EXPECT_EQ(object("Canvas/LoadingScreen/Bar").getComponent<eng::Slider>()->value(), 0.0f) << "the bar starts again next time";
    back();
    EXPECT_EQ(shownPanel(menu()), 1) << "the back key acts again";
}

TEST_F(MenuFlow, AnExtraPanelInFrontOfAPanelIsClosedByTheBackKeyAndByTheNextStep) {
    startMenu();
    click("Canvas/CornerButtons/Settings");
    ASSERT_TRUE(extraShown(2));
    // The open extra panel is recorded in the flow entry of the panel it covers, here entry 1. The
    // back key clears that record along with the panel, so the next press moves between panels
    // again.
    EXPECT_EQ(menu().uIPanelsFlow[1].extraPanel, menu().extraUIPanels[2]);
    back();
    EXPECT_FALSE(extraShown(2));
    EXPECT_EQ(shownPanel(menu()), 1) << "only the extra panel closed";
    EXPECT_EQ(menu().uIPanelsFlow[1].extraPanel, nullptr);

    menu().ExtraPanelsHandlerButton(2);
    // An entry records a single extra panel, so opening 0 must hide 2. Otherwise panel 2 would
    // stay on screen with nothing left that knows to close it.
    menu().ExtraPanelsHandlerButton(0);  // replaces the one recorded
    EXPECT_FALSE(extraShown(2));
    EXPECT_TRUE(extraShown(0));
    menu().NextButton();
    EXPECT_FALSE(extraShown(0)) << "moving on closes the open extra panel first";
    EXPECT_EQ(shownPanel(menu()), 2);
}

TEST_F(MenuFlow, OnlyExtraPanelOneAsksForAnInterstitialAndOnlyWhenItsSwitchIsOn) {
    makeEngine();
    // The switches are provided before the menu starts, and the test keeps the reference to change
    // them while the menu runs.
    auto& switches = engine().provide(std::make_unique<game::RemoteSwitches>());
    startMenu();
    frames(5);
    menu().ExtraPanelsHandlerButton(1);
    EXPECT_FALSE(interstitialAsked(*this)) << "the switch is off";
    menu().ExtraPanelsCloseButton();
    // The switch is turned on with the menu already running, so its value has to be read when the
    // panel opens and not once at the start.
    switches.set("interstitial_setting", true);
    // Panel 2 is tried with the switch on, which shows that the panel number matters as well as
    // the switch.
    menu().ExtraPanelsHandlerButton(2);
    EXPECT_FALSE(interstitialAsked(*this));
    menu().ExtraPanelsHandlerButton(1);
    EXPECT_TRUE(interstitialAsked(*this));
}

// One row of the hand-over table: the two static flags as the level leaves them, and what the menu
// must show once it has started. Only nextGAfter is needed for the flags afterwards, because nextL
// must be false in each row.
struct HandOverCase {
    const char* name;
    bool nextG, nextL;
    int panel;
    bool loadingShown;
    bool nextGAfter;  // the flags after the menu's start
};

class MenuHandOver : public MenuFixture, public testing::WithParamInterface<HandOverCase> {};

TEST_P(MenuHandOver, TheMenuStartWalksWhereTheLevelsButtonSent) {
    const HandOverCase c = GetParam();
    makeEngine();
    // Car 0 is stored as bought before the menu starts, because the garage hides its next button
    // while the shown car is not owned.
    prefs().setString("purchaseable_Category_0ItemNo_0", "Purchased");
    // The flags are set before startMenu because the menu reads and clears them while it starts;
    // set later, they would have no effect on this walk.
    game::GameplayHandler::fromNextGButton = c.nextG;
    game::GameplayHandler::fromNextLButton = c.nextL;
    startMenu();
    EXPECT_EQ(shownPanel(menu()), c.panel);
    EXPECT_EQ(extraShown(5), c.loadingShown);
    EXPECT_FALSE(game::GameplayHandler::fromNextLButton);
    EXPECT_EQ(game::GameplayHandler::fromNextGButton, c.nextGAfter);
    if (c.panel == 5) {
        // The walk passes several panels in one go, and the index left on the loading screen is
        // the one for the last panel, 3 for the level map.
        EXPECT_EQ(loading().screenIndex, 3);
        EXPECT_TRUE(focusOn(*this));
        EXPECT_EQ(menu().modSelected, 1);
        EXPECT_TRUE(extraShown(3) && extraShown(4));
        runGame(4.1);
        EXPECT_FALSE(extraShown(5)) << "the three screens of the walk end as one";
        EXPECT_TRUE(game::MenuLoadingScreen::escapeStatus);
        EXPECT_EQ(shownPanel(menu()), 5);
    }
}

// The "Home" row reaches panel 2 without a loading screen, although pressing Play to get there
// shows one. In the "Both" row the "Next" flag wins: the menu goes to panel 5, clears that flag
// and leaves the "Home" flag set.
INSTANTIATE_TEST_SUITE_P(Flags, MenuHandOver,
                         testing::Values(HandOverCase{"None", false, false, 1, false, false},
                                         HandOverCase{"Home", true, false, 2, false, false},
                                         HandOverCase{"Next", false, true, 5, true, false},
                                         HandOverCase{"Both", true, true, 5, true, true}),
                         [](const testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

TEST_F(MenuFlow, ALevelButtonChoosesTheLevelAtOnceAndStartsItFourSecondsLater) {
    makeEngine();
    // Levels are open up to and including this number, so a value of 2 opens Level2.
    prefs().setInt("MaxClearedLevelNo", 2);
    startMenu();
    for (int i = 0; i < 4; ++i) menu().NextButton();
    // The loading screen from the walk has to end first, or the one expected after the click could
    // be a leftover.
    runGame(4.1);
    ASSERT_EQ(shownPanel(menu()), 5);
    click("Canvas/LevelMapPanel/Level2");
    EXPECT_EQ(game::UIHandler::levelSelected, 2);
    EXPECT_EQ(loading().screenIndex, 4);
    EXPECT_TRUE(extraShown(5));
    // The scene changes between 3.9 s and 4.1 s after the click, while levelSelected is already
    // set at the click itself.
    runGame(3.9);
    EXPECT_EQ(engine().scenes().activeSceneIndex(), kMenu);
    runGame(0.2);
    EXPECT_EQ(engine().scenes().activeSceneIndex(), kLevel);
    EXPECT_TRUE(game::MenuLoadingScreen::escapeStatus) << "the next menu's back key is not left blocked";
}

TEST_F(MenuFlow, ALockedLevelIgnoresItsButton) {
    startMenu();
    click("Canvas/LevelMapPanel/Level1");  // not shown yet, and locked
    // The panel is switched on directly instead of being walked to, so no loading screen is up and
    // the last check can only see one raised by the button. With nothing stored, level 1 is
    // locked.
    menu().uIPanels[5]->setActive(true);
    click("Canvas/LevelMapPanel/Level1");
    EXPECT_EQ(game::UIHandler::levelSelected, 0);
    EXPECT_FALSE(extraShown(5));
}

namespace {
// The recorded link lives outside the test because the launcher is a plain function with no state
// of its own. It therefore keeps its value between uses and is cleared before each check that
// depends on it.
std::string lastOpened;
bool recordLink(const std::string& url) {
    lastOpened = url;
    return true;
}
}  // namespace

TEST_F(MenuFlow, QuitShareAndTheStorePage) {
    startMenu();
    auto& app = engine().get<eng::AppServices>();
    app.setLauncherForTests(recordLink);
    lastOpened.clear();

    click("Canvas/CornerButtons/Share");
    EXPECT_EQ(app.sharedText(), "Tarvolt " + menu().storeLink);
    EXPECT_FALSE(shown("Canvas/ShareMessage")) << "headless there is no clipboard, so nothing claims a copy";
    EXPECT_EQ(shownPanel(menu()), 1);

    click("Canvas/CornerButtons/MoreGamesButton");
    ASSERT_TRUE(extraShown(1));
    click("Canvas/MoreGamesPanel/Card/MoreGames");
    EXPECT_EQ(lastOpened, menu().moreGamesLink);
    EXPECT_FALSE(extraShown(1)) << "the store button closes the panel it is on";

    menu().moreGamesLink = "file:///etc/passwd";
    lastOpened.clear();
    // The handler is called by name because the panel that holds its button has just closed.
    menu().ExtraButtonsCodeHandler("MoreGames");
    EXPECT_EQ(lastOpened, "") << "only http and https links are opened";

    EXPECT_FALSE(app.quitRequested());
    // The back key leads from the main panel to the quit panel, and only the "yes" button there
    // raises the quit request.
    back();
    click("Canvas/QuitPanel/Card/QuitYes");
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(shownPanel(menu()), 0);
}


TEST_F(MenuFlow, TheFocusTakesANewViewpointsRotationAtOnceAndGlidesToItsPosition) {
    startMenu();
    menu().NextButton();
    menu().NextButton();  // the paint panel: the focus is on, at viewpoint 0
    runGame(1.0);
    auto& focus = *rig(*this).getComponent<game::CameraFocusHandler>();
    ASSERT_GE(focus.targertPositions.size(), 3u);
    const auto& vp = focus.targertPositions[2];
    // The distance is measured just before the target changes, so the single frame that follows
    // accounts for the whole difference.
    const float before = glm::length(rig(*this).transform().position() - vp.position);
    focus.targetIndex = 2;
    frames(1);
    const auto& t = rig(*this).transform();
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), vp.rotation)), 1.0f, 1e-4f);
    const float after = glm::length(t.position() - vp.position);
    EXPECT_LT(after, before);
    // Each frame removes three times the frame time from the remaining distance. With a frame of
    // 0.02 s, for example, 10 units would become 9.4.
    EXPECT_NEAR(after, before * (1.0f - 3.0f * kMenuFrame), 1e-3f);
    runGame(4.0);
    // At that rate 4 s leaves about e to the power of -12 of the distance, far below the 1%
    // allowed.
    EXPECT_LT(glm::length(t.position() - vp.position), 0.01f * before);
}


TEST_F(MenuFlow, NextAfterTheFirstLevelLandsOnTheMapWithTheSecondOpenAndTheFirstsStars) {
    makeEngine();
    prefs().setInt("MaxClearedLevelNo", 1);  // as the completion of level 0 leaves the store
    prefs().setInt("Level_0Stars_", 3);
    prefs().setString("purchaseable_Category_0ItemNo_0", "Purchased");
    game::GameplayHandler::fromNextLButton = true;
    startMenu();
    runGame(4.1);
    EXPECT_EQ(shownPanel(menu()), 5);
    EXPECT_TRUE(shown("Canvas/LevelMapPanel/Level1"));
    // One cleared level opens Level1 and no further, so Level2 must still refuse presses.
    EXPECT_TRUE(object("Canvas/LevelMapPanel/Level1").getComponent<eng::Button>()->interactable());
    EXPECT_FALSE(object("Canvas/LevelMapPanel/Level2").getComponent<eng::Button>()->interactable());
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(shown("Canvas/LevelMapPanel/Level0/Star" + std::to_string(s))) << s;
    EXPECT_FALSE(shown("Canvas/LevelMapPanel/Level1/Star0"));
}


TEST_F(MenuFlow, TheGaragesLoadingScreenAsksForItsInterstitialThreeSecondsIn) {
    makeEngine();
    auto& switches = engine().provide(std::make_unique<game::RemoteSwitches>());
    switches.set("interstitial_store", true);
    startMenu();
    click("Canvas/MainPanel/Play");
    // The request falls between 2.9 s and 3.1 s, while the 4 s screen is still up.
    runGame(2.9);
    EXPECT_FALSE(interstitialAsked(*this));
    runGame(0.2);
    EXPECT_TRUE(interstitialAsked(*this));
}

struct ReturnCase {
    const char* button;
    int panel;
};

class ReturnFromTheLevel : public MenuFixture, public testing::WithParamInterface<ReturnCase> {};

// This makes the whole trip that the hand-over table above only simulates: the flags are set by
// the level's own buttons, carried over a real scene change and used up by the menu.
TEST_P(ReturnFromTheLevel, TheLevelsButtonLandsOnItsPanelOfTheRealMenu) {
    const ReturnCase c = GetParam();
    makeEngine();
    prefs().setString("purchaseable_Category_0ItemNo_0", "Purchased");
    ASSERT_TRUE(engine().scenes().loadNow(kLevel));
    frames(2);
    // The panel is opened and its buttons enabled by hand, so the click is accepted without
    // playing the level to its end.
    object("Canvas/LevelCompletePanel").setActive(true);
    for (auto* b : engine().scene().requireObjectOfType<game::GameplayHandler>().levelCompleteButtons) b->setInteractable(true);
    click(std::string("Canvas/LevelCompletePanel/Card/") + c.button);
    // The loop is capped at 400 frames, so a scene change that never comes fails at the check
    // below instead of hanging the run.
    for (int i = 0; i < 400 && engine().scenes().activeSceneIndex() != kMenu; ++i) frames(1);
    ASSERT_EQ(engine().scenes().activeSceneIndex(), kMenu);
    frames(1);
    EXPECT_EQ(shownPanel(menu()), c.panel);
    EXPECT_FALSE(game::GameplayHandler::fromNextGButton);
    EXPECT_FALSE(game::GameplayHandler::fromNextLButton);
    EXPECT_EQ(errorsLogged(), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ReturnFromTheLevel, testing::Values(ReturnCase{"Home", 2}, ReturnCase{"Next", 5}),
                         [](const testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace gametest
