// The events a network owes the game, held until its next frame hook: a network never calls a
// handler inside the call that caused the event, nor from another thread. Owned by each network.
#pragma once

#include <functional>
#include <vector>

namespace eng {

class Log;

class AdEventQueue {
public:
    explicit AdEventQueue(Log& log) : log_(log) {}

    void post(std::function<void()> delivery) { pending_.push_back(std::move(delivery)); }
    // Runs what was posted before this call, in posting order; what those deliveries post waits for
    // the next call. A handler that throws is logged as one error line and the rest still run.
    void deliver();
    bool empty() const { return pending_.empty(); }

private:
    Log& log_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng
