// The rewarded video of the house network: a full-screen video promoting the game's own cars and
// levels that pays the settings' reward when watched to the end, put on the HouseAdStage. The
// single instance of HousePrimaryNetwork, which advances it every frame.
#pragma once

#include "engine/platform/ads/house_ad_context.h"
#include "engine/platform/ads/rewarded_video.h"

namespace eng {

class HouseRewardedVideo : public RewardedVideo {
public:
    explicit HouseRewardedVideo(HouseAdContext& ctx) : ctx_(ctx) {}

    void load(const AdRequest& request, const std::string& adUnitId) override;
    bool isLoaded() const override { return ad_.has_value(); }
    // Refused with a warning line when nothing is loaded or another full-screen ad is up. Raises
    // opening and started; the end of the video raises rewarded; closing its end card or skipping
    // it raises closed.
    void show() override;

    void advance(float realSeconds);  // the load timer

private:
    HouseAdContext& ctx_;
    std::string adUnitId_;  // of the load under way or the loaded video
    PendingLoad load_;
    std::optional<HouseCreative> ad_;  // the loaded video
};

}  // namespace eng
