/*
 * Takes one rewarded video through rounds of load and show. A load starts a timer, advance() turns
 * its expiry into a stored creative or a failure, and show() hands that creative to the stage.
 * Listeners are told through the context's event queue, so no handler runs inside load() or
 * show().
 */
#include "engine/platform/ads/house_rewarded_video.h"

#include "engine/core/log.h"

namespace eng {

void HouseRewardedVideo::load(const AdRequest&, const std::string& adUnitId) {
    // A load that joins one under way must not change the id that advance() will pass to fill().
    if (!load_.active) adUnitId_ = adUnitId;
    load_.start(ctx_.settings.primaryLoadDelay);
}

void HouseRewardedVideo::show() {
    if (!ad_) {
        ctx_.log.warning("ads: rewarded video asked to show before it loaded; nothing shown");
        return;
    }
    VideoPlayDef play;
    play.creative = *ad_;
    play.placement = adUnitId_;
    play.length = ctx_.settings.videoLength;
    play.skipAfter = ctx_.settings.skipAfter;
    play.reward = ctx_.settings.reward;
    play.endCard = true;
    const auto postClosed = [this] { ctx_.events.post([this] { closed_.emit(); }); };
    VideoHandlers handlers;
    handlers.ended = [this] { ctx_.events.post([this] { rewarded_.emit(ctx_.settings.reward); }); };
    handlers.skipped = postClosed;
    handlers.closed = postClosed;
    if (!ctx_.stage.playVideo(play, std::move(handlers))) {
        ctx_.log.warning("ads: rewarded video not shown: another full-screen ad is on the screen");
        return;
    }
    // Cleared only once the stage has accepted, so a refused video stays loaded for another
    // show().
    ad_.reset();
    ctx_.events.post([this] { opening_.emit(); });
    ctx_.events.post([this] { started_.emit(); });
}

void HouseRewardedVideo::advance(float realSeconds) {
    if (!load_.advance(realSeconds)) return;
    HouseFill f = ctx_.fill(adUnitId_, ctx_.settings.rewardedId, ctx_.settings.primaryFillRate);
    if (f.creative) {
        ad_ = std::move(f.creative);
        ctx_.events.post([this] { loaded_.emit(); });
    } else {
        ctx_.events.post([this, message = std::move(f.message)] { failedToLoad_.emit(message); });
    }
}

}  // namespace eng
