// Work done away from the frame: clip synthesis, the font atlas. On the desktop each task runs on a
// thread of its own; in the browser, whose build has no threads (so that any static host can serve
// the page without special headers), tasks run on the main thread between frames, a slice at a time,
// when the main loop calls runBackgroundSlices().
//
// A task is a step function called again and again until it returns true; each call should do a
// few milliseconds of work at most, so that the browser's frames go on meanwhile. The owner of a
// BackgroundTask owns its work: the destructor stops it after the current step and waits for that.
#pragma once

#include <functional>
#include <memory>

namespace eng {

class BackgroundTask {
public:
    using Step = std::function<bool()>;  // one slice of the work; true when all of it is done

    BackgroundTask() = default;
    explicit BackgroundTask(Step step);  // starts at once (desktop) or at the next slice (browser)
    ~BackgroundTask();
    BackgroundTask(BackgroundTask&& other) noexcept;
    BackgroundTask& operator=(BackgroundTask&& other) noexcept;
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    bool started() const { return state_ != nullptr; }
    bool finished() const;  // the last step returned true, or the task was stopped; any thread
    // Waits until the work is done: on the desktop for its thread; in the browser the remaining
    // steps run now, on the calling thread.
    void finish();
    // No step starts after this one returns (a running one completes first); the work stays undone.
    void stop();

    struct State;

private:
    std::shared_ptr<State> state_;
};

// In the browser: runs steps of the waiting tasks, in the order they were started, until
// `budgetSeconds` of wall time are spent or none is left. On the desktop: nothing (threads do it).
void runBackgroundSlices(double budgetSeconds);

}  // namespace eng
