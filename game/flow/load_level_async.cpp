/*
 * Starts a scene load and a banner request together, then polls the load once a frame to move the
 * bar until it reports done.
 */
#include "game/flow/load_level_async.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/slider.h"
#include "game/services/ads_manager.h"

namespace game {

void LoadLevelAsync::reflect(eng::Reflect<LoadLevelAsync>& r) {
    r.field("loadingSlider", &LoadLevelAsync::loadingSlider).field("levelNo", &LoadLevelAsync::levelNo);
}

// A progress of 0.45 gives 50, and 0.9 or more gives 100.
float loadingBarValue(float progress) { return std::min(1.0f, progress / 0.9f) * 100.0f; }

void LoadLevelAsync::Start() {
    startSequence(Load());
    AdsManager::Instance(engine()).showBanner();
}

eng::Sequence LoadLevelAsync::Load() {
    auto op = engine().scenes().loadSceneAsync(levelNo);
    while (!op->isDone()) {
        if (loadingSlider) loadingSlider->setValue(loadingBarValue(op->progress()));
        // Hands the frame back; without it the loop would block.
        co_await eng::NextFrame{};
    }
}

}  // namespace game
