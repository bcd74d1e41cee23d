// The primary ad network: banners, interstitials and its one shared rewarded video. Owned by the
// AdNetworks service, which pumps it once per frame; every ad object it hands out lives as long as
// the network. Main thread only.
#pragma once

#include <string>

#include "engine/platform/ads/ad_types.h"
#include "engine/platform/ads/banner_view.h"
#include "engine/platform/ads/interstitial_ad.h"
#include "engine/platform/ads/rewarded_video.h"

namespace eng {

class PrimaryAdNetwork {
public:
    virtual ~PrimaryAdNetwork() = default;

    // A new banner for `adUnitId`, hidden and empty until loaded and shown.
    virtual BannerView& createBanner(const std::string& adUnitId, BannerSize size, BannerPosition position) = 0;
    // A new interstitial for `adUnitId`, not loaded.
    virtual InterstitialAd& createInterstitial(const std::string& adUnitId) = 0;
    // The network's single rewarded video; the same object on every call.
    virtual RewardedVideo& rewardedVideo() = 0;

    // The frame hook, called by AdNetworks at the start of every frame with the frame's length in
    // seconds of real time: advances loads and delivers every event owed since the last call.
    virtual void pump(float realSeconds) = 0;
};

}  // namespace eng
