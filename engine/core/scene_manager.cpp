/*
 * Switches between the scenes of a build list. Requests just record an index, and endOfFrame
 * carries out the switch, so objects are not freed while the frame's code still uses them. An
 * asynchronous request also shares an operation object with its caller, which endOfFrame updates.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"

namespace eng {

void SceneManager::checkIndex(int index) const {
    if (index < 0 || index >= sceneCount())
        throw ContentError("scene index " + std::to_string(index) + " is not in the build list of " + std::to_string(sceneCount()));
}

// The latest request wins. Dropping the operation makes this a plain load, even if an asynchronous
// one was waiting.
void SceneManager::loadScene(int index) {
    checkIndex(index);
    pendingIndex_ = index;
    pendingOp_.reset();
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int index) {
    checkIndex(index);
    pendingIndex_ = index;
    pendingOp_ = std::make_shared<AsyncOperation>();
    asyncFrames_ = 0;
    asyncStarted_ = engine_.time().unscaledTime;
    return pendingOp_;
}

bool SceneManager::loadNow(int index) {
    checkIndex(index);
    const std::string path = engine_.assetPath(buildList_[static_cast<size_t>(index)]);
    std::vector<std::unique_ptr<GameObject>> objects;
    try {
        SceneLoader loader(engine_, path);
        objects = loader.buildScene(parseJsonFile(path));
    } catch (const DataError& e) {
        engine_.log().error(dataErrorLine(path, e));
        return false;
    }
    // The new objects are already built here, so a faulty file leaves the running scene in place.
    // The index changes before adopt so that waking components see the new one.
    engine_.scene().unloadAllButSurvivors();
    active_ = index;
    engine_.scene().adopt(std::move(objects), nullptr);
    return true;
}

void SceneManager::endOfFrame() {
    if (pendingIndex_ < 0) return;
    if (pendingOp_) {
        // Progress climbs to 0.9 over a few frames (and at least the configured real time),
        // then the switch happens and the operation reports done.
        ++asyncFrames_;
        const double elapsed = engine_.time().unscaledTime - asyncStarted_;
        // Frames 1, 2 and 3 give progress 0.3, 0.6 and 0.9. With a minimum of 2 seconds and 1
        // second elapsed at frame 3, time holds it at 0.45.
        const float byFrames = std::min(1.0f, asyncFrames_ / 3.0f);
        const float byTime = asyncDef_.minRealSeconds > 0 ? static_cast<float>(std::min(1.0, elapsed / asyncDef_.minRealSeconds)) : 1.0f;
        pendingOp_->progress_ = 0.9f * std::min(byFrames, byTime);
        if (byFrames < 1.0f || byTime < 1.0f) return;
    }
    // The request is cleared before loading, so that a load requested by a waking component is
    // kept for the next call.
    const int index = pendingIndex_;
    auto op = std::move(pendingOp_);
    pendingIndex_ = -1;
    const bool ok = loadNow(index);
    if (op) {
        op->progress_ = ok ? 1.0f : op->progress_;
        op->done_ = ok;
    }
}

}  // namespace eng
