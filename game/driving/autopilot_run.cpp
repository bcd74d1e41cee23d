/*
 * Drives one level to its end, one call of step per frame. The first calls look for the level
 * handler and the player's car, a later stage puts an Autopilot on the car and starts both clocks,
 * and from the next call on the level's own buttons and panel are watched. The run ends by filling
 * either outcome_ or refusal_, and whichever is set stops all further work.
 */
#include "game/driving/autopilot_run.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "game/driving/autopilot.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/driving/track_path.h"
#include "game/flow/saved_keys.h"
#include "game/level/gameplay_handler.h"

namespace game {

const char* driverName(Driver driver) {
    switch (driver) {
        case Driver::Human: return "human";
        case Driver::Novice: return "novice";
        case Driver::Ideal: break;
    }
    return "ideal";
}

// Compares against driverName, so each spelling is kept in one place; a new Driver value must also
// join this list to be found. The match is exact, so "Human" gives nothing.
std::optional<Driver> driverNamed(const std::string& name) {
    for (Driver d : {Driver::Ideal, Driver::Human, Driver::Novice})
        if (name == driverName(d)) return d;
    return std::nullopt;
}

std::string AutopilotOutcome::json() const {
    // snprintf cuts a longer line to 319 characters, so a new field needs the size checked again.
    // The two strings are fixed words that need no JSON escaping.
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"level\":%d,\"autopilot\":\"%s\",\"outcome\":\"%s\",\"time_left\":%.1f,\"coins\":%d,\"stars\":%d,\"game_seconds\":%.1f,"
                  "\"wall_seconds\":%.3f,\"cash\":%d}",
                  level, driverName(driver), finished ? "finished" : "failed", timeLeft, coins, stars, gameSeconds, wallSeconds, cash);
    return buf;
}

std::string AutopilotRun::noPath() const {
    return "--autopilot: level " + std::to_string(level_) + " has no car on a path to follow (no such level, or its content did not load)";
}

bool AutopilotRun::step(eng::Engine& engine) {
    if (outcome_ || !refusal_.empty()) return true;
    ++steps_;
    GameplayHandler* level = engine.live(levelHandler_);
    // Looked up again whenever the handle is no longer live, so a stale pointer is not used.
    if (!level) levelHandler_ = level = engine.scene().findObjectOfType<GameplayHandler>();
    PlayerExtraTaskHandler* player = engine.live(player_);
    if (!player) player_ = player = engine.scene().findObjectOfType<PlayerExtraTaskHandler>();
    if (!level || !player) {
        // The level scene builds its car on its first frame; a scene that has none by the second
        // never will, and the drive would wait for ever.
        if (steps_ > 1) refusal_ = level ? noPath() : "--autopilot drives a level, and scene " +
                                                          std::to_string(engine.scenes().activeSceneIndex()) + " is not the level scene";
        return !refusal_.empty();
    }
    if (!attached_) {
        if (!engine.scene().findObjectOfType<TrackPath>()) {
            refusal_ = noPath();
            return true;
        }
        attached_ = true;
        auto& pilot = player->gameObject().addComponent<Autopilot>();
        // With both flags false, as for Driver::Ideal, the pilot does not use the keys.
        pilot.human = driver_ == Driver::Human;
        pilot.novice = driver_ == Driver::Novice;
        startGame_ = engine.time().time;
        startWall_ = std::chrono::steady_clock::now();
        return false;
    }
    // An empty button list or a null first entry counts as not finished.
    const bool finished = !level->levelCompleteButtons.empty() && level->levelCompleteButtons.front() &&
                          level->levelCompleteButtons.front()->interactable();
    const bool failed = level->watchVideoPanel && level->watchVideoPanel->activeInHierarchy();
    if (!finished && !failed) return false;
    auto& prefs = engine.get<eng::PrefsStore>();
    AutopilotOutcome o;
    o.level = level_;
    o.driver = driver_;
    o.finished = finished;
    o.timeLeft = level->currentLevel_Ttime;
    o.coins = level->coins_Collected;
    // A failed run reports 0 rather than the stars saved for this level earlier.
    o.stars = finished ? prefs.getInt(levelStarsKey(level_)) : 0;
    o.gameSeconds = engine.time().time - startGame_;
    o.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall_).count();
    o.cash = prefs.getInt(kPlayerCash);
    outcome_ = o;
    return true;
}

}  // namespace game
