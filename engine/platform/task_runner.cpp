#include "engine/platform/task_runner.h"

#include <atomic>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <vector>
#else
#include <thread>
#endif

namespace eng {

struct BackgroundTask::State {
    Step step;
    std::atomic<bool> done{false};
    std::atomic<bool> stopRequested{false};
#ifndef __EMSCRIPTEN__
    std::thread thread;
#endif
};

namespace {

// Runs steps until the work is done or a stop is asked for; true when it ended.
bool runSteps(BackgroundTask::State& s, int maxSteps) {
    for (int i = 0; maxSteps < 0 || i < maxSteps; ++i) {
        if (s.done || s.stopRequested) {
            s.done = true;
            return true;
        }
        if (s.step()) {
            s.done = true;
            return true;
        }
    }
    return false;
}

#ifdef __EMSCRIPTEN__
// The tasks waiting for slices; only the main thread exists, so no lock.
std::vector<std::shared_ptr<BackgroundTask::State>>& waiting() {
    static std::vector<std::shared_ptr<BackgroundTask::State>> tasks;
    return tasks;
}
#endif

}  // namespace

BackgroundTask::BackgroundTask(Step step) : state_(std::make_shared<State>()) {
    state_->step = std::move(step);
#ifdef __EMSCRIPTEN__
    waiting().push_back(state_);
#else
    state_->thread = std::thread([s = state_.get()] { runSteps(*s, -1); });
#endif
}

BackgroundTask::~BackgroundTask() {
    stop();
#ifndef __EMSCRIPTEN__
    if (state_ && state_->thread.joinable()) state_->thread.join();
#endif
}

BackgroundTask::BackgroundTask(BackgroundTask&& other) noexcept : state_(std::move(other.state_)) {}

BackgroundTask& BackgroundTask::operator=(BackgroundTask&& other) noexcept {
    if (this != &other) {
        BackgroundTask old(std::move(*this));  // stops and waits for the task this one held
        state_ = std::move(other.state_);
    }
    return *this;
}

bool BackgroundTask::finished() const { return !state_ || state_->done; }

void BackgroundTask::finish() {
    if (!state_) return;
#ifdef __EMSCRIPTEN__
    runSteps(*state_, -1);
#else
    if (state_->thread.joinable()) state_->thread.join();
#endif
}

void BackgroundTask::stop() {
    if (!state_) return;
    state_->stopRequested = true;
#ifdef __EMSCRIPTEN__
    state_->done = true;
#else
    if (state_->thread.joinable()) state_->thread.join();
#endif
}

void runBackgroundSlices(double budgetSeconds) {
#ifdef __EMSCRIPTEN__
    auto& tasks = waiting();
    const double end = emscripten_get_now() + budgetSeconds * 1000.0;
    for (std::size_t i = 0; i < tasks.size() && emscripten_get_now() < end;) {
        // A step may start another task, which lands at the back of the list.
        const std::shared_ptr<BackgroundTask::State> task = tasks[i];
        // One step of each task in turn, so a long one does not keep the others waiting.
        if (runSteps(*task, 1))
            tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
        if (i >= tasks.size()) i = 0;
    }
    std::erase_if(tasks, [](const auto& t) { return t->done.load(); });
#else
    (void)budgetSeconds;
#endif
}

}  // namespace eng
