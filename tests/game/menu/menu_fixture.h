// The menu scene played headless, as the game builds it: the real scene files and templates, real
// SQLite, the scripted ad doubles. Helpers start the menu, run game time, send scripted input and
// reach the menu's objects and its controller. Used by the tests of tests/game/menu.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace eng {
class PrefsStore;
class ScriptedPrimaryNetwork;
}  // namespace eng

namespace game {
class UIHandler;
class MenuLoadingScreen;
}  // namespace game

namespace gametest {

inline constexpr float kMenuFrame = 1.0f / 50.0f;  // real seconds per frame
inline constexpr int kMenu = 1;
inline constexpr int kLevel = 2;

class MenuFixture : public ::testing::Test {
public:
    // Puts back the game's class-wide values, as a fresh process has them.
    void SetUp() override;
    void TearDown() override { endEngine(); }
    void endEngine();

    // The engine with every service of the game; `dataDir` empty keeps the store in memory;
    // `quality` 0..2 is a launch's --quality.
    eng::Engine& makeEngine(const std::string& dataDir = "", int quality = -1);
    // Opens the menu scene (building the engine first if needed) and runs its first frame, so the
    // menu's start-up has run; the store may be set up between makeEngine and this.
    void startMenu();

    void frames(int n);
    void runGame(double seconds);
    // One scripted input step ("tap Escape", "click Canvas/MainPanel/Play"); that frame runs.
    void act(std::string_view action);
    void back() { act("tap Escape"); }
    void click(std::string_view path) { act("click " + std::string(path)); }

    eng::Engine& engine() const { return *engine_; }
    game::UIHandler& menu() const;
    game::MenuLoadingScreen& loading() const;
    eng::PrefsStore& prefs() const;
    eng::ScriptedPrimaryNetwork& primaryAds() const;
    eng::GameObject& object(std::string_view path) const;  // hidden ones too; throws when absent
    bool shown(std::string_view path) const;                // active in the hierarchy
    bool panelShown(int index) const;                       // panel `index` of the flow, by its own flag
    bool extraShown(int index) const;                       // extra panel `index`, by its own flag
    int logged(std::string_view line) const;
    int errorsLogged() const;  // lines beginning "error"

    std::unique_ptr<eng::Engine> engine_;

private:
    long long tapReleaseFrame_ = -1;
};

}  // namespace gametest
