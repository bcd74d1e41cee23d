#include <emscripten.h>

#include <cstdio>

#include "engine/app/main_loop.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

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

namespace {
Engine* exposed = nullptr;
}  // namespace

void exposeToPage(Engine& engine) { exposed = &engine; }

bool reportsRunSummary() { return true; }

}  // namespace eng

// For the page's tests: of the active object `nameOrPath` of the current scene, its world position
// and its forward and right directions (nine floats), or null when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const float* tarvolt_placement(const char* nameOrPath) {
    static float out[9];
    if (!eng::exposed) return nullptr;
    const eng::GameObject* o = eng::exposed->scene().find(nameOrPath);
    if (!o) return nullptr;
    const eng::Transform& t = o->transform();
    const eng::vec3 v[] = {t.position(), t.forward(), t.right()};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) out[i * 3 + k] = v[i][k];
    return out;
}

// For the page's tests: the box of the UI object `path` in the page's pixels (left, top, right,
// bottom), or null when it is not laid out.
extern "C" EMSCRIPTEN_KEEPALIVE const float* tarvolt_ui_box(const char* path) {
    static float out[4];
    if (!eng::exposed) return nullptr;
    const eng::GameObject* o = eng::exposed->scene().findPath(path);
    auto* ui = eng::exposed->find<eng::UiSystem>();
    if (!o || !ui) return nullptr;
    const std::optional<eng::UiBox> box = ui->boxOf(*o);
    if (!box) return nullptr;
    out[0] = box->min.x;
    out[1] = box->min.y;
    out[2] = box->max.x;
    out[3] = box->max.y;
    return out;
}
