// Progress of an asynchronous scene load: rises to 0.9 while loading, 1 once the scene switched.
// Shared by the scene manager and whoever waits on it (a sequence can co_await it).
#pragma once

namespace eng {

class AsyncOperation {
public:
    float progress() const { return progress_; }  // 0 to 1
    bool isDone() const { return done_; }

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace eng
