// The game's bridge to the games services client: sign-in of the player's games account, the
// leaderboard and achievement screens, and reports of achievement progress and scores. A component
// without configuration fields, bound by the menu's buttons (signin, showLeaderboard,
// showAchievement); the game's own code reports nothing. It keeps no state: whether the player is
// signed in is the client's. The class-wide reports need no component; they go to the engine's
// client once a sign-in has activated it, and their completions are ignored.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace eng {
class Engine;
}

namespace game {

class playServicesScript : public eng::Component {
public:
    // The game's one leaderboard, as the services console issued it.
    static constexpr const char* kLeaderboardId = "CgkI8tRvLtWcEAIQAA";

    // Configures and activates the client, then asks it to sign the player in; a success puts the
    // client's pop-ups at the bottom of the screen, a failure does nothing more.
    void signin();
    void showLeaderboard();  // signed in: the client's screen of kLeaderboardId; otherwise nothing
    void showAchievement();  // signed in: the client's achievements screen; otherwise nothing

    // Progress 100.0 percent of achievement `id`.
    static void UnlockAchievement(eng::Engine& engine, const std::string& id);
    static void IncrementAchievement(eng::Engine& engine, const std::string& id, int stepsToIncrement);
    static void AddScoreToLeaderboard(eng::Engine& engine, const std::string& leaderboardId, std::int64_t score);

    static void reflect(eng::Reflect<playServicesScript>& r);
};

}  // namespace game
