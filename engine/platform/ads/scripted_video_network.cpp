/*
 * Records the game's commands as text and settles showings from a script instead of playing a
 * video. show() reports the scripted result, or holds the callback until finishShows() when there
 * is none. Both paths end in report(), which only posts to the event queue, so callbacks run from
 * pump().
 */
#include "engine/platform/ads/scripted_video_network.h"

namespace eng {

void ScriptedVideoNetwork::initialize(const std::string& gameId, bool testMode) {
    ++initializations_;
    calls_.push_back("initialize " + gameId + " test=" + (testMode ? "1" : "0"));
    // Repeated calls are still counted and recorded above, but the first game id and test mode
    // stay.
    if (initialized_) return;
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
}

void ScriptedVideoNetwork::show(const std::string& placementId, std::function<void(ShowResult)> onResult) {
    ++shows_;
    calls_.push_back("show " + placementId);
    if (result_) {
        report(std::move(onResult), *result_);
    } else {
        waiting_.push_back(std::move(onResult));
    }
}

void ScriptedVideoNetwork::finishShows(ShowResult result) {
    auto waiting = std::move(waiting_);
    // A moved-from vector has unspecified contents; clear() makes it empty for the next showings.
    waiting_.clear();
    for (auto& onResult : waiting) report(std::move(onResult), result);
}

void ScriptedVideoNetwork::report(std::function<void(ShowResult)> onResult, ShowResult result) {
    if (onResult) events_.post([onResult = std::move(onResult), result] { onResult(result); });
}

void ScriptedVideoNetwork::pump(float) {
    events_.deliver();
}

}  // namespace eng
