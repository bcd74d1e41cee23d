/*
 * Plays a rewarded video and routes its result. ShowRewardedVideo hands the ad network a callback,
 * which passes the result as an int to HandleShowResult; that either informs the scene's
 * GameplayHandler or schedules VideoNotFound.
 */
#include "game/level/level_failed_rewarded_video.h"

#include "engine/core/engine.h"
#include "engine/platform/ads/ad_networks.h"
#include "game/level/gameplay_handler.h"

namespace game {

void LevelFailedRewardedVideo::Start() {
    if (videoNotFoundText) videoNotFoundText->setActive(false);
}

void LevelFailedRewardedVideo::ShowRewardedVideo() {
    engine().get<eng::AdNetworks>().video().show("rewardedVideo", [this, alive = alive_](eng::ShowResult r) {
        // The lambda holds its own share of the flag, so this test works even after the component
        // is gone; it must precede every use of this.
        if (!*alive) return;
        engine().guard(*this, "HandleShowResult", [&] { HandleShowResult(static_cast<int>(r)); });
    });
}

void LevelFailedRewardedVideo::HandleShowResult(int result) {
    switch (static_cast<eng::ShowResult>(result)) {
        case eng::ShowResult::Failed:
            engine().log().error("Video failed to show");
            // Called by name, so the string must match the one registered in reflect.
            invoke("VideoNotFound", 1.0f);
            break;
        case eng::ShowResult::Skipped:
            engine().log().warning("Video was skipped - Do NOT reward the player");
            // A scene without a GameplayHandler is tolerated here, as a skip grants nothing.
            if (auto* level = scene().findObjectOfType<GameplayHandler>()) level->VideoSkipped();
            break;
        case eng::ShowResult::Finished: {
            engine().log().info("Video completed - Offer a reward to the player");
            auto& level = scene().requireObjectOfType<GameplayHandler>();
            level.VideoWatchedTest();
            if (level.completeCollider) level.completeCollider->setActive(true);
            break;
        }
    }
}

void LevelFailedRewardedVideo::VideoNotFound() {
    // Start accepts an unset text, so a missing one surfaces only here, after a failed video.
    if (!videoNotFoundText) throw eng::ContentError("videoNotFoundText is not set");
    videoNotFoundText->setActive(true);
}

}  // namespace game
