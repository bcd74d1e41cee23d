/*
 * Holds the banners and the one full-screen slot, which screen() turns into a new snapshot on each
 * call. An interstitial and a video exclude each other, as both ways in check fullScreenBusy().
 * advance() moves the timers; the close and skip actions test them with the same timeReached() as
 * screen(), so a button offered in the snapshot agrees with what the action accepts. Handlers are
 * moved out of the slot before it is cleared and run last, so they may put up the next ad.
 */
#include "engine/platform/ads/house_ad_stage.h"

#include <algorithm>

namespace eng {

std::string bannerText(const HouseCreative& creative) {
    if (creative.body.empty()) return creative.title;
    return creative.title + " \u2014 " + creative.body;
}

bool timeReached(double elapsed, double target) {
    // Frame lengths such as 1/60 s do not add up exactly; a microsecond short counts as there.
    return elapsed + 1e-6 >= target;
}

// The id is the index in `banners_`; it stays valid because banners are only ever appended.
int HouseAdStage::addBanner(BannerPosition position, BannerSize size) {
    banners_.push_back({position, size, false, std::nullopt});
    return static_cast<int>(banners_.size()) - 1;
}

void HouseAdStage::setBannerShown(int id, bool shown) {
    if (id >= 0 && id < static_cast<int>(banners_.size())) banners_[static_cast<std::size_t>(id)].shown = shown;
}

void HouseAdStage::setBannerCreative(int id, const HouseCreative& creative) {
    if (id >= 0 && id < static_cast<int>(banners_.size())) banners_[static_cast<std::size_t>(id)].creative = creative;
}

bool HouseAdStage::presentInterstitial(const HouseCreative& creative, float closeAfter, std::function<void()> closed) {
    if (fullScreenBusy()) return false;
    interstitial_ = Interstitial{creative, closeAfter, 0.0, std::move(closed)};
    return true;
}

bool HouseAdStage::playVideo(const VideoPlayDef& def, VideoHandlers handlers) {
    if (fullScreenBusy()) return false;
    video_ = Video{def, std::move(handlers), 0.0, false};
    return true;
}

void HouseAdStage::advance(float realSeconds) {
    if (interstitial_) interstitial_->elapsed += realSeconds;
    // An ended video waiting on its end card takes no more time, so `ended` cannot be raised
    // twice.
    if (!video_ || video_->ended) return;
    video_->elapsed += realSeconds;
    if (!timeReached(video_->elapsed, video_->def.length)) return;
    video_->ended = true;
    auto ended = std::move(video_->handlers.ended);
    // With an end card the slot stays busy until closeVideo(). Without one it is freed before
    // `ended` runs, and a video started by that handler gets none of this frame's time.
    if (!video_->def.endCard) video_.reset();
    if (ended) ended();
}

bool HouseAdStage::closeInterstitial() {
    if (!interstitial_ || !timeReached(interstitial_->elapsed, interstitial_->closeAfter)) return false;
    auto closed = std::move(interstitial_->closed);
    interstitial_.reset();
    if (closed) closed();
    return true;
}

bool HouseAdStage::skipVideo() {
    if (!video_ || video_->ended) return false;
    // Refers into `video_`, so it must not be read after the reset below.
    const VideoPlayDef& def = video_->def;
    // With a length of 15 and skipAfter of 5, skipping opens at 5 s; with skipAfter of 15 it never
    // does.
    if (def.skipAfter >= def.length || !timeReached(video_->elapsed, def.skipAfter)) return false;
    auto skipped = std::move(video_->handlers.skipped);
    video_.reset();
    if (skipped) skipped();
    return true;
}

bool HouseAdStage::closeVideo() {
    if (!video_ || !video_->ended) return false;
    auto closed = std::move(video_->handlers.closed);
    video_.reset();
    if (closed) closed();
    return true;
}

bool HouseAdStage::bannersDrawn() const {
    return bannersWhileDriving_ || !drivingView_ || !drivingView_();
}

AdScreen HouseAdStage::screen() const {
    AdScreen s;
    // Undrawn banners are only left out of the snapshot; their shown flag and creative stay, so
    // they return unchanged when driving stops.
    if (bannersDrawn())
        for (const Banner& b : banners_)
            if (b.shown && b.creative) s.banners.push_back({b.position, b.size, bannerText(*b.creative)});
    if (interstitial_) {
        const auto left = static_cast<float>(std::max(0.0, interstitial_->closeAfter - interstitial_->elapsed));
        const bool canClose = timeReached(interstitial_->elapsed, interstitial_->closeAfter);
        // In the last microsecond canClose is already true while `left` is still above 0, so the
        // countdown is forced to 0 to match the button.
        s.interstitial = InterstitialCard{interstitial_->creative.title, interstitial_->creative.body, canClose,
                                          canClose ? 0.0f : left};
    }
    if (video_) {
        const VideoPlayDef& def = video_->def;
        VideoCard card;
        card.title = def.creative.title;
        card.body = def.creative.body;
        card.placement = def.placement;
        card.test = def.test;
        card.ended = video_->ended;
        if (!card.ended) {
            card.secondsLeft = static_cast<float>(std::max(0.0, def.length - video_->elapsed));
            const bool skippable = def.skipAfter < def.length;
            card.canSkip = skippable && timeReached(video_->elapsed, def.skipAfter);
            // At 2 s into a 15 s video with skipAfter of 5, skipIn is 3 and secondsLeft 13. No
            // clamp is needed: skipIn is set only while the skip time is still ahead.
            if (skippable && !card.canSkip) card.skipIn = static_cast<float>(def.skipAfter - video_->elapsed);
        } else {
            card.reward = def.reward;
        }
        s.video = std::move(card);
    }
    return s;
}

}  // namespace eng
