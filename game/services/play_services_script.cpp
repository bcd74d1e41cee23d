/*
 * Sign-in initializes and activates the engine's games client and then asks it to authenticate;
 * the other calls depend on how far that got. The two screens open only for an authenticated
 * player, while the static reports need just an active client. A request that does not meet its
 * condition is dropped silently.
 */
#include "game/services/play_services_script.h"

#include "engine/core/engine.h"
#include "engine/platform/games_services.h"

namespace game {

namespace {
// The client the reports go to: the engine's, once activated as the social platform.
eng::GamesServices* activeClient(eng::Engine& engine) {
    // Null both without a client and before activation, so one test at the caller covers both.
    auto* client = engine.find<eng::GamesServices>();
    return client && client->active() ? client : nullptr;
}

void ignore(bool) {}
}  // namespace

void playServicesScript::reflect(eng::Reflect<playServicesScript>& r) {
    r.method("signin", &playServicesScript::signin)
        .method("showLeaderboard", &playServicesScript::showLeaderboard)
        .method("showAchievement", &playServicesScript::showAchievement);
}

void playServicesScript::signin() {
    // The client is required here and taken by reference, unlike in the static reports, where a
    // missing one is allowed for.
    auto& client = engine().get<eng::GamesServices>();
    const eng::GamesClientConfig config;
    client.initialize(config);
    client.activate();
    // Captures the client alone, so a late answer does not touch the component.
    client.authenticate([&client](bool success) {
        if (success) client.setPopupGravity(eng::kGravityBottom);
    });
}

void playServicesScript::showLeaderboard() {
    auto& client = engine().get<eng::GamesServices>();
    if (client.isAuthenticated()) client.showLeaderboard(kLeaderboardId);
}

void playServicesScript::showAchievement() {
    auto& client = engine().get<eng::GamesServices>();
    if (client.isAuthenticated()) client.showAchievements();
}

void playServicesScript::UnlockAchievement(eng::Engine& engine, const std::string& id) {
    if (auto* client = activeClient(engine)) client->reportProgress(id, 100.0, ignore);
}

void playServicesScript::IncrementAchievement(eng::Engine& engine, const std::string& id, int stepsToIncrement) {
    if (auto* client = activeClient(engine)) client->incrementAchievement(id, stepsToIncrement, ignore);
}

void playServicesScript::AddScoreToLeaderboard(eng::Engine& engine, const std::string& leaderboardId, std::int64_t score) {
    if (auto* client = activeClient(engine)) client->reportScore(score, leaderboardId, ignore);
}

}  // namespace game
