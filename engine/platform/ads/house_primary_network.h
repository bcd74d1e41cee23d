// The house primary network: banners, interstitials and a rewarded video that promote the game's
// own cars and levels on the HouseAdStage, loading in real time with a seeded fill rate. Owned by
// the AdNetworks service; pumped once per frame. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/platform/ads/house_ad_context.h"
#include "engine/platform/ads/house_banner.h"
#include "engine/platform/ads/house_interstitial.h"
#include "engine/platform/ads/house_rewarded_video.h"
#include "engine/platform/ads/primary_ad_network.h"

namespace eng {

class HousePrimaryNetwork : public PrimaryAdNetwork {
public:
    // Serves the settings' banner, interstitial and rewarded ad units; a load for any other id fails.
    HousePrimaryNetwork(const AdSettings& settings, HouseAdStage& stage, Log& log);

    BannerView& createBanner(const std::string& adUnitId, BannerSize size, BannerPosition position) override;
    InterstitialAd& createInterstitial(const std::string& adUnitId) override;
    RewardedVideo& rewardedVideo() override { return rewarded_; }
    void pump(float realSeconds) override;

private:
    HouseAdContext ctx_;
    std::vector<std::unique_ptr<HouseBanner>> banners_;
    std::vector<std::unique_ptr<HouseInterstitial>> interstitials_;
    HouseRewardedVideo rewarded_;
};

}  // namespace eng
