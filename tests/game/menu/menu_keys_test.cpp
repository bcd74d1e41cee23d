// The real menu scene played from the keyboard (a controller's d-pad and A are the arrows and
// Return): the focus reaches only the panel on top, so a button under the loading screen or an
// open panel can be neither walked to nor pressed; the loading screen ends on time even when a
// step closed it early; and one press is one click.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/action_map.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/flow/saved_keys.h"
#include "game/menu/menu_loading_screen.h"
#include "game/menu/ui_handler.h"
#include "tests/game/focus_walk.h"
#include "tests/game/menu/menu_fixture.h"

namespace gametest {
namespace {

class MenuKeys : public MenuFixture {
public:
    int shownPanel() const {
        for (size_t i = 0; i < menu().uIPanels.size(); ++i)
            if (menu().uIPanels[i]->activeSelf()) return static_cast<int>(i);
        return -1;
    }
    // Tab until `path` has the focus (at most 30 presses); whether it got there.
    bool tabTo(const std::string& path) {
        for (int i = 0; i < 30; ++i) {
            act("tap Tab");
            if (focusedPath(engine()) == "Canvas/" + path) return true;
        }
        return false;
    }
    void press(const std::string& path) {
        ASSERT_TRUE(tabTo(path)) << path;
        act("tap Return");
    }
    // The menu on the level map with level 0 open and the map's loading screen over.
    void toLevelMap() {
        makeEngine();
        prefs().setString(game::boughtItemKey(0, 0), game::kPurchased);
        for (int mod = 0; mod < 2; ++mod) prefs().setString(game::boughtVariationKey(0, 0, mod, 0), game::kPurchased);
        startMenu();
        press("MainPanel/Play");
        runGame(4.1);
        for (const char* next : {"ShopBar/NextButton", "ShopBar/NextButton", "ShopBar/NextButton"}) {
            press(next);
            runGame(4.1);
        }
        ASSERT_EQ(shownPanel(), 5);
    }
};

// The garage's loading screen covers Left, Right and Back: three Tabs and Return once pressed the
// hidden Back, which closed the screen early, and its end then never came, leaving the back key
// blocked for the rest of the run.
TEST_F(MenuKeys, KeysUnderTheGaragesLoadingScreenPressNothingAndItEndsOnTime) {
    startMenu();
    press("MainPanel/Play");
    ASSERT_EQ(shownPanel(), 2);
    ASSERT_TRUE(extraShown(5));
    for (int i = 0; i < 3; ++i) act("tap Tab");
    EXPECT_EQ(focusedPath(engine()), "") << "the focus found a button under the loading screen";
    act("tap Return");
    EXPECT_EQ(shownPanel(), 2);
    EXPECT_TRUE(extraShown(5));
    runGame(4.0);
    EXPECT_FALSE(extraShown(5));
    EXPECT_TRUE(game::MenuLoadingScreen::escapeStatus);
    act("tap Escape");
    EXPECT_EQ(shownPanel(), 1) << "the back key works again";
}

TEST_F(MenuKeys, KeysAfterChoosingALevelLeaveItLoadingFourSecondsLater) {
    toLevelMap();
    press("LevelMapPanel/Level0");
    ASSERT_EQ(loading().screenIndex, 4);
    for (const char* k : {"tap Tab", "tap Tab", "tap Return", "tap Escape", "tap Down", "tap Return"}) act(k);
    EXPECT_TRUE(extraShown(5));
    EXPECT_EQ(game::UIHandler::levelSelected, 0);
    runGame(4.0);
    EXPECT_EQ(engine().scenes().activeSceneIndex(), kLevel);
}

// However the screen was closed before its end (here a step of the menu that closes the open extra
// panel, as the garage's Back did), its end still comes 4 s after it showed: the back key is
// freed, and no other extra panel opened since is closed by it.
TEST_F(MenuKeys, ALoadingScreenClosedEarlyStillFreesTheBackKeyOnTime) {
    startMenu();
    menu().NextButton();
    ASSERT_TRUE(extraShown(5));
    runGame(1.0);
    menu().PreviousButton();
    ASSERT_FALSE(extraShown(5));
    ASSERT_EQ(shownPanel(), 2);
    menu().ExtraPanelsHandlerButton(2);
    runGame(3.1);
    EXPECT_TRUE(game::MenuLoadingScreen::escapeStatus);
    EXPECT_TRUE(extraShown(2)) << "the screen's end closed the settings opened after it";
    act("tap Escape");
    EXPECT_FALSE(extraShown(2));
    act("tap Escape");
    EXPECT_EQ(shownPanel(), 1);
}

// A row of the keys page waiting for its new key takes the next one before the menu hears it:
// Escape cancels the wait and leaves the settings open; Return becomes a binding, not a press.
TEST_F(MenuKeys, AKeysPageRowWaitingForAKeyTakesItBeforeTheMenu) {
    startMenu();
    press("CornerButtons/Settings");
    press("SettingsPanel/Card/Keys");
    const std::string keys = "Canvas/SettingsPanel/Card/KeyBindings";
    const auto before = engine().input().bindings();
    press("SettingsPanel/Card/KeyBindings/RowHandbrake");
    act("tap Escape");
    EXPECT_TRUE(shown(keys)) << "the cancel also closed the settings";
    EXPECT_EQ(object(keys + "/Message").getComponent<eng::Text>()->text, "Unchanged");
    EXPECT_EQ(engine().input().bindings(), before);

    ASSERT_EQ(focusedPath(engine()), keys + "/RowHandbrake");
    act("tap Return");
    act("tap Return");
    EXPECT_TRUE(engine().input().bindings().bound(eng::Action::Handbrake, eng::Key::Return));
    EXPECT_EQ(object(keys + "/Message").getComponent<eng::Text>()->text, "Handbrake is now Return");
    act("tap Escape");
    EXPECT_TRUE(shown("Canvas/SettingsPanel")) << "the back key goes back one panel at a time";
}

struct Stack {
    const char* name;
    std::function<void(MenuKeys&)> open;
    std::vector<std::string> roots;  // where the focus may rest; none: nowhere
};

// Every stack of panels the menu shows: Tab walks the buttons of the one on top and nothing under it.
TEST_F(MenuKeys, TheFocusWalksOnlyThePanelOnTop) {
    const auto garage = [](MenuKeys& f) {
        f.startMenu();
        f.menu().NextButton();
        f.runGame(4.1);
    };
    const Stack stacks[] = {
        {"main panel", [](MenuKeys& f) { f.startMenu(); }, {"Canvas/MainPanel", "Canvas/CornerButtons"}},
        {"quit panel", [](MenuKeys& f) { f.startMenu(); f.act("tap Escape"); }, {"Canvas/QuitPanel"}},
        {"settings", [](MenuKeys& f) { f.startMenu(); f.press("CornerButtons/Settings"); }, {"Canvas/SettingsPanel"}},
        {"keys page",
         [](MenuKeys& f) {
             f.startMenu();
             f.press("CornerButtons/Settings");
             f.press("SettingsPanel/Card/Keys");
         },
         {"Canvas/SettingsPanel/Card/KeyBindings"}},
        {"more games", [](MenuKeys& f) { f.startMenu(); f.press("CornerButtons/MoreGamesButton"); }, {"Canvas/MoreGamesPanel"}},
        {"loading screen", [](MenuKeys& f) { f.startMenu(); f.press("MainPanel/Play"); }, {}},
        {"garage", garage, {"Canvas/GaragePanel", "Canvas/ShopBar", "Canvas/CornerButtons"}},
        {"short of cash",
         [&](MenuKeys& f) {
             garage(f);
             f.press("GaragePanel/Right");
             f.press("ShopBar/BuyButton");
         },
         {"Canvas/NoCashPanel"}},
    };
    for (const Stack& s : stacks) {
        SCOPED_TRACE(s.name);
        endEngine();
        s.open(*this);
        if (HasFatalFailure()) return;
        const auto met = tabWalk(*this, 30);
        EXPECT_EQ(outside(met, s.roots), std::vector<std::string>(s.roots.empty() ? 1 : 0, ""));
    }
}

// A menu button clicks once: its own click and the one of the menu step it runs are one sound;
// by the pointer, by Return, on every kind of step.
TEST_F(MenuKeys, OnePressIsOneClick) {
    makeEngine();
    prefs().setInt(game::kPlayerCash, 5000);
    startMenu();
    int clicks = 0;
    engine().get<eng::UiSystem>().setClickSound([&] { ++clicks; });
    const auto once = [&](const std::function<void()>& press, const char* what) {
        const int before = clicks;
        press();
        EXPECT_EQ(clicks - before, 1) << what;
    };
    once([&] { press("CornerButtons/Settings"); }, "an extra panel");
    once([&] { press("SettingsPanel/Card/Close"); }, "closing it");
    once([&] { press("MainPanel/Play"); }, "a next step with its loading screen");
    runGame(4.1);
    once([&] { click("Canvas/GaragePanel/Right"); }, "browsing");
    once([&] { click("Canvas/ShopBar/BuyButton"); }, "buying");
    once([&] { click("Canvas/GaragePanel/Back"); }, "a previous step");
    once([&] { act("tap Escape"); }, "the back key");
}

}  // namespace
}  // namespace gametest
