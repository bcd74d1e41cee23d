// The test double of the video ad network: tests set its readiness and the results of showings, and
// read back every call the game made, in order. Results keep the real network's rule: queued, and
// delivered only by pump(). Owned by the AdNetworks service (or a test). Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ads/ad_event_queue.h"
#include "engine/platform/ads/video_ad_network.h"

namespace eng {

class Log;

class ScriptedVideoNetwork : public VideoAdNetwork {
public:
    explicit ScriptedVideoNetwork(Log& log) : events_(log) {}

    // --- script ---
    void setReady(bool ready) { ready_ = ready; }  // what isReady() answers; showings do not change it
    // The result of later showings, reported in the next pump whatever the readiness; none makes
    // them wait for finishShows. Finished by default.
    void scriptShowResult(std::optional<ShowResult> result) { result_ = result; }
    void finishShows(ShowResult result);  // ends every waiting showing; results in the next pump

    // --- record ---
    int initializations() const { return initializations_; }  // every initialize() call
    int shows() const { return shows_; }
    const std::string& gameId() const { return gameId_; }  // of the first initialize()
    bool testMode() const { return testMode_; }
    // Every command the game gave, in order: "initialize <gameId> test=<0|1>", "show <placement>".
    // Queries (isInitialized, isReady) are not recorded.
    const std::vector<std::string>& calls() const { return calls_; }

    // --- VideoAdNetwork ---
    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    bool isReady() const override { return ready_; }
    void show(const std::string& placementId, std::function<void(ShowResult)> onResult) override;
    void pump(float realSeconds) override;

private:
    void report(std::function<void(ShowResult)> onResult, ShowResult result);

    AdEventQueue events_;
    bool initialized_ = false;
    bool ready_ = false;
    bool testMode_ = false;
    std::string gameId_;
    std::optional<ShowResult> result_ = ShowResult::Finished;
    std::vector<std::function<void(ShowResult)>> waiting_;  // showings held for finishShows
    int initializations_ = 0;
    int shows_ = 0;
    std::vector<std::string> calls_;
};

}  // namespace eng
