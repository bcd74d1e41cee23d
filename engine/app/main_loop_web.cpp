#include <emscripten.h>

#include <cstdio>

#include "engine/app/main_loop.h"

// EM_ASM names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace eng {

namespace {
// Copies: the caller's stack is given back to the browser once the loop has started.
struct Loop {
    std::function<bool()> frame;
    std::function<int()> end;
    bool drawn = false;
};

void animationFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    const bool more = loop->frame();
    if (!loop->drawn) {
        loop->drawn = true;
        // The page takes its loading screen away once the game has drawn.
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    }
    if (more) return;
    emscripten_cancel_main_loop();
    const int code = loop->end();
    std::fflush(stdout);
    // The page shows the end of the run; the tests read the code.
    EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, code);
}
}  // namespace

int runMainLoop(const std::function<bool()>& frame, const std::function<int()>& end) {
    static Loop loop;
    loop = {frame, end, false};
    // 0 frames per second: the browser's animation frames. Simulating an endless loop ends the
    // caller here without running its destructors, so what it keeps on the heap lives on.
    emscripten_set_main_loop_arg(animationFrame, &loop, 0, 1);
    return 0;  // not reached
}

void waitForNextFrame(std::chrono::steady_clock::time_point) {}

bool reportsRunSummary() { return true; }

}  // namespace eng
