#include "game/driving/autopilot_run.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "game/driving/autopilot.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/flow/saved_keys.h"
#include "game/level/gameplay_handler.h"

namespace game {

std::string AutopilotOutcome::json() const {
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"level\":%d,\"autopilot\":\"%s\",\"outcome\":\"%s\",\"time_left\":%.1f,\"coins\":%d,\"stars\":%d,\"game_seconds\":%.1f,"
                  "\"wall_seconds\":%.3f,\"cash\":%d}",
                  level, human ? "human" : "ideal", finished ? "finished" : "failed", timeLeft, coins, stars, gameSeconds, wallSeconds, cash);
    return buf;
}

bool AutopilotRun::step(eng::Engine& engine) {
    if (outcome_) return true;
    if (!engine.isLive(levelHandler_)) levelHandler_ = engine.scene().findObjectOfType<GameplayHandler>();
    if (!engine.isLive(player_)) player_ = engine.scene().findObjectOfType<PlayerExtraTaskHandler>();
    GameplayHandler* level = levelHandler_;
    PlayerExtraTaskHandler* player = player_;
    if (!level || !player) return false;
    if (!attached_) {
        attached_ = true;
        player->gameObject().addComponent<Autopilot>().human = human_;
        startGame_ = engine.time().time;
        startWall_ = std::chrono::steady_clock::now();
        return false;
    }
    const bool finished = !level->levelCompleteButtons.empty() && level->levelCompleteButtons.front() &&
                          level->levelCompleteButtons.front()->interactable();
    const bool failed = level->watchVideoPanel && level->watchVideoPanel->activeInHierarchy();
    if (!finished && !failed) return false;
    auto& prefs = engine.get<eng::PrefsStore>();
    AutopilotOutcome o;
    o.level = level_;
    o.human = human_;
    o.finished = finished;
    o.timeLeft = level->currentLevel_Ttime;
    o.coins = level->coins_Collected;
    o.stars = finished ? prefs.getInt(levelStarsKey(level_)) : 0;
    o.gameSeconds = engine.time().time - startGame_;
    o.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall_).count();
    o.cash = prefs.getInt(kPlayerCash);
    outcome_ = o;
    return true;
}

}  // namespace game
