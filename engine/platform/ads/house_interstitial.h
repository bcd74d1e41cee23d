// An interstitial of the house network: a full-screen card promoting one of the game's cars or
// levels, put on the HouseAdStage and closed by the player. Owned by HousePrimaryNetwork, which
// advances it every frame. While the pacing holds ads back (a new player's grace period, the
// frequency cap) it has no ad, as a network without fill: a load that completes then fails, and an
// ad loaded before is held back (not loaded) until the pacing allows one.
#pragma once

#include "engine/platform/ads/house_ad_context.h"
#include "engine/platform/ads/interstitial_ad.h"

namespace eng {

class HouseInterstitial : public InterstitialAd {
public:
    HouseInterstitial(HouseAdContext& ctx, std::string adUnitId);

    const std::string& adUnitId() const override { return adUnitId_; }
    void load(const AdRequest& request) override;
    bool isLoaded() const override { return ad_.has_value() && ctx_.stage.pacing().allows(); }
    // Refused with a warning line when nothing is loaded or another full-screen ad is up.
    void show() override;

    void advance(float realSeconds);  // the load timer

private:
    HouseAdContext& ctx_;
    std::string adUnitId_;
    PendingLoad load_;
    std::optional<HouseCreative> ad_;  // the loaded ad
};

}  // namespace eng
