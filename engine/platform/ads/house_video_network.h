// The house video network: full-screen videos promoting the game's own cars and levels on the
// HouseAdStage. After initialising it gets a video ready in real time with a seeded fill rate
// (trying again after each miss), and again after each showing. A placement that pays no reward
// is paced (a new player's grace period, the frequency cap): while it is held back a showing fails
// at once, as one without fill, and the ready video stays ready for the rewarded placements, which
// are never paced. Owned by the
// AdNetworks service; pumped once per frame. Main thread only.
#pragma once

#include <optional>

#include "engine/platform/ads/house_ad_context.h"
#include "engine/platform/ads/video_ad_network.h"

namespace eng {

class HouseVideoNetwork : public VideoAdNetwork {
public:
    // Answers the settings' game id only; test mode fills every load.
    HouseVideoNetwork(const AdSettings& settings, HouseAdStage& stage, Log& log);

    // Another game id is one error line, and the network stays uninitialised.
    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    bool isReady() const override { return ready_.has_value(); }
    // Every placement plays the ready video: Finished at its end, Skipped when the player skips it;
    // Failed, with a warning line, when none is ready or another full-screen ad is up, and with an
    // info line when the placement is unrewarded and the pacing holds it back.
    void show(const std::string& placementId, std::function<void(ShowResult)> onResult) override;
    void pump(float realSeconds) override;

private:
    void report(std::function<void(ShowResult)> onResult, ShowResult result);
    bool rewarded(const std::string& placementId) const;

    HouseAdContext ctx_;
    bool initialized_ = false;
    bool testMode_ = false;
    PendingLoad load_;
    std::optional<HouseCreative> ready_;  // the video ready on every placement
};

}  // namespace eng
