// A banner of the house network: a strip promoting the game's own cars and levels, put on the
// HouseAdStage while shown and filled; a shown banner turns to the next creative every
// `bannerRefresh` seconds that it is drawn (not while the player drives). Owned by HousePrimaryNetwork, which advances it every frame.
#pragma once

#include "engine/platform/ads/banner_view.h"
#include "engine/platform/ads/house_ad_context.h"

namespace eng {

class HouseBanner : public BannerView {
public:
    HouseBanner(HouseAdContext& ctx, std::string adUnitId, BannerSize size, BannerPosition position);

    const std::string& adUnitId() const override { return adUnitId_; }
    BannerSize size() const override { return size_; }
    BannerPosition position() const override { return position_; }
    void load(const AdRequest& request) override;
    void show() override;
    void hide() override;
    bool isShown() const override { return shown_; }

    void advance(float realSeconds);  // the load and the refresh timers

private:
    HouseAdContext& ctx_;
    std::string adUnitId_;
    BannerSize size_;
    BannerPosition position_;
    int strip_;  // the stage's id of this banner
    bool shown_ = false;
    bool filled_ = false;
    PendingLoad load_;
    double shownFor_ = 0.0;  // seconds of real time shown with the current creative
};

}  // namespace eng
