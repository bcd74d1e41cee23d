/*
 * Creates house ads against one shared context and, once a frame, runs their timers before
 * delivering the events that have been queued. The ads hold a reference to that context, so it is
 * declared before them and destroyed after them.
 */
#include "engine/platform/ads/house_primary_network.h"

namespace eng {

HousePrimaryNetwork::HousePrimaryNetwork(const AdSettings& settings, HouseAdStage& stage, Log& log)
    : ctx_(settings, stage, log, settings.seed), rewarded_(ctx_) {}

BannerView& HousePrimaryNetwork::createBanner(const std::string& adUnitId, BannerSize size, BannerPosition position) {
    // The vector holds pointers, so the returned reference stays valid when later banners make it
    // grow.
    return *banners_.emplace_back(std::make_unique<HouseBanner>(ctx_, adUnitId, size, position));
}

InterstitialAd& HousePrimaryNetwork::createInterstitial(const std::string& adUnitId) {
    return *interstitials_.emplace_back(std::make_unique<HouseInterstitial>(ctx_, adUnitId));
}

void HousePrimaryNetwork::pump(float realSeconds) {
    // Objects created by a handler below wait for the next frame: index loops, not iterators.
    for (std::size_t i = 0; i < banners_.size(); ++i) banners_[i]->advance(realSeconds);
    for (std::size_t i = 0; i < interstitials_.size(); ++i) interstitials_[i]->advance(realSeconds);
    rewarded_.advance(realSeconds);
    // Comes last so that a load completing in the advances above is reported in the same frame.
    ctx_.events.deliver();
}

}  // namespace eng
