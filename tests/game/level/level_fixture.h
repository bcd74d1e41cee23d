// The level scene played headless, as the game builds it: the real scene files and templates, real
// Bullet and SQLite, the scripted ad doubles. Helpers run game time, send scripted input and reach
// the level's objects. Used by the play-mode tests of tests/game/level.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/ads/ad_settings.h"

namespace eng {
class PrefsStore;
class Rigidbody;
class ScriptedPrimaryNetwork;
class ScriptedVideoNetwork;
}  // namespace eng

namespace game {
class GameplayHandler;
class PlayerExtraTaskHandler;
}  // namespace game

namespace gametest {

inline constexpr float kFrame = 1.0f / 50.0f;  // real seconds per frame: one physics step at time scale 1
inline constexpr int kLevelScene = 2;
inline constexpr int kMenuScene = 1;

class LevelFixture : public ::testing::Test {
protected:
    // Puts back the game's class-wide values, as a fresh process has them.
    void SetUp() override;
    void TearDown() override { endEngine(); }

    // Ends the engine, checks that it left no ad manager registered, and puts the class-wide values
    // back, so that the next engine starts as a new process would.
    void endEngine();
    // The engine with every service of the game; `dataDir` empty keeps the store in memory.
    // `houseAds` runs the game's own house ad networks, with the shipped settings (or `adSettings`
    // when set), in place of the scripted doubles (primaryAds() and videoAds() are then not to be used).
    eng::Engine& makeEngine(const std::string& dataDir = "", bool houseAds = false);
    // Opens the level scene on `level` (building the engine first if needed). No frame runs yet:
    // the store and the scene may still be changed before the level's first frame.
    void loadLevel(int level);
    // The names of the level records, read from level 0's scene (which this loads).
    std::vector<std::string> levelNames();

    void frames(int n);
    // Frames until `seconds` of game time have passed; stops early when the game is paused.
    void runGame(double seconds);
    // Frames until `done` holds, at most `maxFrames`; whether it came to hold.
    bool runUntil(const std::function<bool()>& done, int maxFrames);
    // One scripted input step ("tap Escape", "press Up", "click Canvas/PausePanel/Card/Resume"),
    // given to the engine's input script for the next frame; that frame runs.
    void act(std::string_view action);

    eng::Engine& engine() const { return *engine_; }
    game::GameplayHandler& level() const;
    game::PlayerExtraTaskHandler& player() const;
    eng::GameObject& vehicle() const;
    eng::Rigidbody& body() const;
    eng::PrefsStore& prefs() const;
    eng::ScriptedPrimaryNetwork& primaryAds() const;
    eng::ScriptedVideoNetwork& videoAds() const;
    // By path from a root, hidden objects too; throws when there is none, which fails the test.
    eng::GameObject& object(std::string_view path) const;
    bool shown(std::string_view path) const;  // active in the hierarchy
    // Puts the vehicle at `where` (world metres) at rest, upright and facing +z.
    void teleport(eng::vec3 where);
    float timeScale() const;
    // How many lines of the diagnostic log read exactly `line` ("info: Finished").
    int logged(std::string_view line) const;

    std::unique_ptr<eng::Engine> engine_;
    std::optional<eng::AdSettings> adSettings;  // for the house networks; none: the shipped file

private:
    long long tapReleaseFrame_ = -1;  // the frame in which the last scripted tap lets go
};

}  // namespace gametest
