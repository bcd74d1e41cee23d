/*
 * Runs the desktop's frames in a blocking loop on the caller's thread, with a thread sleep as the
 * wait.
 */
#include <thread>

#include "engine/app/main_loop.h"

namespace eng {

int runMainLoop(const std::function<bool()>& frame, const std::function<int()>& end) {
    while (frame()) {
    }
    return end();
}

void waitForNextFrame(std::chrono::steady_clock::time_point next) { std::this_thread::sleep_until(next); }

void exposeToPage(Engine&) {}

bool reportsRunSummary() { return false; }

}  // namespace eng
