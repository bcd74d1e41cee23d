// The build list of scenes by index and the switching between them. A load asked for during a
// frame happens at the frame's end; an asynchronous load reports progress to 0.9 over a few
// frames, then switches. Owned by the engine context.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/async_operation.h"

namespace eng {

class Engine;

struct AsyncLoadDef {
    float minRealSeconds = 0.0f;  // an asynchronous load takes at least this long, so its bar is seen
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // Scene files relative to the assets folder, by index.
    void setBuildList(std::vector<std::string> files) { buildList_ = std::move(files); }
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    void setAsyncLoad(AsyncLoadDef def) { asyncDef_ = def; }

    // The index of the scene loaded now; -1 before the first load.
    int activeSceneIndex() const { return active_; }
    // Loads at the end of this frame. An index outside the build list is a ContentError.
    void loadScene(int index);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int index);
    // Loads at once (start-up and tools); false, with the fault logged, when the file is faulty.
    bool loadNow(int index);
    bool loadPending() const { return pendingIndex_ >= 0; }

    // Frame phase 7.
    void endOfFrame();

private:
    void checkIndex(int index) const;
    Engine& engine_;
    std::vector<std::string> buildList_;
    AsyncLoadDef asyncDef_;
    int active_ = -1;
    int pendingIndex_ = -1;
    std::shared_ptr<AsyncOperation> pendingOp_;
    int asyncFrames_ = 0;
    double asyncStarted_ = 0.0;
};

}  // namespace eng
