/*
 * Keeps one video ready and plays it on whichever placement asks. initialize() starts the first
 * load, pump() completes loads and then delivers the queued results, and show() hands the video to
 * the stage with handlers that queue the result and start the next load. Before initialize()
 * succeeds no load runs, so each show() reports Failed.
 */
#include "engine/platform/ads/house_video_network.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

namespace {
// The video network draws from its own stream, so that its loads do not shift the primary network's.
constexpr std::uint64_t kVideoStream = 0x632BE59BD9B4E019ull;
}  // namespace

HouseVideoNetwork::HouseVideoNetwork(const AdSettings& settings, HouseAdStage& stage, Log& log)
    : ctx_(settings, stage, log, settings.seed ^ kVideoStream) {}

void HouseVideoNetwork::initialize(const std::string& gameId, bool testMode) {
    // After a success further calls are ignored, and the first test mode stands; after a refused
    // id the call can be repeated.
    if (initialized_) return;
    if (gameId.empty() || gameId != ctx_.settings.videoGameId) {
        ctx_.log.error("ads: video network game id '" + gameId + "' is unknown; video ads stay off");
        return;
    }
    initialized_ = true;
    testMode_ = testMode;
    load_.start(ctx_.settings.videoLoadDelay);
}

void HouseVideoNetwork::report(std::function<void(ShowResult)> onResult, ShowResult result) {
    // An empty callback is dropped here, so callers need not check for one.
    if (onResult) ctx_.events.post([onResult = std::move(onResult), result] { onResult(result); });
}

bool HouseVideoNetwork::rewarded(const std::string& placementId) const {
    const auto& r = ctx_.settings.rewardedPlacements;
    return std::find(r.begin(), r.end(), placementId) != r.end();
}

void HouseVideoNetwork::show(const std::string& placementId, std::function<void(ShowResult)> onResult) {
    if (!ready_) {
        ctx_.log.warning("ads: video on '" + placementId + "' asked to show before one was ready");
        report(std::move(onResult), ShowResult::Failed);
        return;
    }
    // Rewarded placements skip both the pacing check and the recording below, so they do not delay
    // the next unrewarded ad.
    const bool capped = !rewarded(placementId);
    if (capped && !ctx_.stage.pacing().allows()) {
        ctx_.log.info("ads: video on '" + placementId + "' not shown: " + pacingMessage(ctx_.stage.pacing()));
        report(std::move(onResult), ShowResult::Failed);
        return;
    }
    VideoPlayDef play;
    // Copied rather than moved, so a refusal by the stage leaves the video ready for another try.
    play.creative = *ready_;
    play.placement = placementId;
    play.length = ctx_.settings.videoLength;
    play.skipAfter = ctx_.settings.skipAfter;
    play.test = testMode_;
    // Both ends of a showing start getting the next video ready.
    VideoHandlers handlers;
    // `onResult` is captured by copy because the other handler and the refusal branch below need
    // it too. `endCard` stays false, so the video leaves the stage at its end and no `closed`
    // handler is needed.
    handlers.ended = [this, onResult] {
        report(onResult, ShowResult::Finished);
        load_.start(ctx_.settings.videoLoadDelay);
    };
    handlers.skipped = [this, onResult] {
        report(onResult, ShowResult::Skipped);
        load_.start(ctx_.settings.videoLoadDelay);
    };
    if (!ctx_.stage.playVideo(play, std::move(handlers))) {
        ctx_.log.warning("ads: video on '" + placementId + "' not shown: another full-screen ad is on the screen");
        report(std::move(onResult), ShowResult::Failed);
        return;
    }
    ready_.reset();
    // Recorded only once the stage has accepted the video, so a refused showing does not count
    // towards the pacing.
    if (capped) ctx_.stage.pacing().recordShown();
}

void HouseVideoNetwork::pump(float realSeconds) {
    if (load_.advance(realSeconds)) {
        // Test mode short-circuits the draw, so it uses up no random number.
        const bool filled = testMode_ || ctx_.drawFill(ctx_.settings.videoFillRate);
        if (filled) ready_ = ctx_.nextCreative();
        // Tests `ready_` rather than `filled`, because a filled load still yields nothing when
        // there are no creatives; either way it tries again after the load delay.
        if (!ready_) load_.start(ctx_.settings.videoLoadDelay);
    }
    ctx_.events.deliver();
}

}  // namespace eng
