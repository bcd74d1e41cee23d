// A button handler that plays the video network's rewarded video directly and continues the
// level when it was watched to the end.
#pragma once

#include <memory>

#include "engine/core/component.h"

namespace game {

class LevelFailedRewardedVideo : public eng::Component {
public:
    eng::GameObject* videoNotFoundText = nullptr;

    void Start() override;
    void OnDestroy() override { *alive_ = false; }
    void ShowRewardedVideo();
    // 0 failed, 1 skipped, 2 finished.
    void HandleShowResult(int result);
    void VideoNotFound();

    static void reflect(eng::Reflect<LevelFailedRewardedVideo>& r) {
        r.field("videoNotFoundText", &LevelFailedRewardedVideo::videoNotFoundText)
            .method("ShowRewardedVideo", &LevelFailedRewardedVideo::ShowRewardedVideo)
            .method("HandleShowResult", &LevelFailedRewardedVideo::HandleShowResult)
            .method("VideoNotFound", &LevelFailedRewardedVideo::VideoNotFound);
    }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // a result may arrive after a scene change
};

}  // namespace game
