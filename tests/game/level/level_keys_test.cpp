// The real level scene's panels played from the keyboard: Tab walks the buttons of the panel on
// top (pause, settings, keys page, continue offer, failed, complete) and never the driving
// screen's buttons under it, so Return cannot pause again or restart from under a panel.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/level/gameplay_handler.h"
#include "tests/game/focus_walk.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

class LevelKeys : public LevelFixture {
public:
    void start() {
        loadLevel(0);
        frames(2);
    }
    void press(const std::string& path) {
        for (int i = 0; i < 30 && focusedPath(engine()) != path; ++i) act("tap Tab");
        ASSERT_EQ(focusedPath(engine()), path);
        act("tap Return");
    }
    void showPanel(const char* path) {
        start();
        object(path).setActive(true);
    }
    using LevelFixture::act;
    using LevelFixture::engine;
    using LevelFixture::level;
    using LevelFixture::object;
    using LevelFixture::shown;
    using LevelFixture::timeScale;
};

struct Stack {
    const char* name;
    std::function<void(LevelKeys&)> open;
    std::vector<std::string> roots;
};

TEST_F(LevelKeys, TheFocusWalksOnlyThePanelOnTop) {
    const auto paused = [](LevelKeys& f) {
        f.start();
        f.act("tap Escape");
    };
    const auto settings = [&](LevelKeys& f) {
        paused(f);
        f.press("Canvas/PausePanel/Card/Settings");
    };
    const Stack stacks[] = {
        {"driving", [](LevelKeys& f) { f.start(); }, {"Canvas/GameplayPanel"}},
        {"pause", paused, {"Canvas/PausePanel"}},
        {"settings", settings, {"Canvas/SettingsPanel"}},
        {"keys page",
         [&](LevelKeys& f) {
             settings(f);
             f.press("Canvas/SettingsPanel/Card/Keys");
         },
         {"Canvas/SettingsPanel/Card/KeyBindings"}},
        {"continue offer", [](LevelKeys& f) { f.showPanel("Canvas/WatchVideoPanel"); }, {"Canvas/WatchVideoPanel"}},
        {"failed", [](LevelKeys& f) { f.showPanel("Canvas/LevelFailPanel"); }, {"Canvas/LevelFailPanel"}},
        {"complete",
         [](LevelKeys& f) {
             f.showPanel("Canvas/LevelCompletePanel");
             f.level().EnableCompleteButtons();
         },
         {"Canvas/LevelCompletePanel"}},
    };
    for (const Stack& s : stacks) {
        SCOPED_TRACE(s.name);
        endEngine();
        s.open(*this);
        if (HasFatalFailure()) return;
        const auto met = tabWalk(*this, 30);
        EXPECT_EQ(outside(met, s.roots), std::vector<std::string>{});
    }
}

// A keys page row waiting for its new key takes it before the level hears it: R, the restart
// key, is refused as Retry's without restarting; Escape cancels, then leaves the page alone.
TEST_F(LevelKeys, AKeysPageRowWaitingForAKeyTakesItBeforeTheLevel) {
    start();
    act("tap Escape");
    press("Canvas/PausePanel/Card/Settings");
    press("Canvas/SettingsPanel/Card/Keys");
    const std::string keys = "Canvas/SettingsPanel/Card/KeyBindings";
    press(keys + "/RowBoost");
    act("tap R");
    EXPECT_TRUE(shown(keys)) << "R restarted the level under the keys page";
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_NE(object(keys + "/Message").getComponent<eng::Text>()->text.find("Retry"), std::string::npos);
    act("tap Escape");
    EXPECT_EQ(object(keys + "/Message").getComponent<eng::Text>()->text, "Unchanged");
    EXPECT_TRUE(shown(keys));
    act("tap Escape");
    EXPECT_FALSE(shown(keys));
    EXPECT_TRUE(shown("Canvas/SettingsPanel"));
    EXPECT_TRUE(shown("Canvas/PausePanel"));
}

}  // namespace
}  // namespace gametest
