// Frame rate of a real level in a 1280x720 window with vsync off, per quality level: the level
// scene loaded from its files, the car standing at the start under the drive camera, every frame
// run and presented as the game does (scene, UI, swap). Counters give what the renderer drew.
// Needs a display (run under xvfb-run); without one the cases are skipped. TARVOLT_BENCH_ASSETS
// names another data folder (an older one, to compare content on the same code).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "game/game_classes.h"
#include "game/menu/ui_handler.h"
#include "game/services/ad_initialize.h"

#include <epoxy/gl.h>

namespace {

struct Display {
    eng::Log log;
    eng::Window::Created created;
};

Display& display() {
    static Display* d = [] {
        auto* d = new Display();  // lives for the process: every engine's renderer needs its GL context
        d->log.setEchoToStderr(false);
        eng::WindowDef def;
        def.width = 1280;
        def.height = 720;
        def.vsync = false;
        d->created = eng::Window::create(def, d->log);
        return d;
    }();
    return *d;
}

void BM_LevelFrame(benchmark::State& state) {
    Display& d = display();
    if (!d.created.window) {
        state.SkipWithError(d.created.error.c_str());
        return;
    }
    const int level = static_cast<int>(state.range(0));
    const int quality = static_cast<int>(state.range(1));
    game::adInitialize::initializeOnce = true;
    const char* assets = std::getenv("TARVOLT_BENCH_ASSETS");
    auto engine = std::make_unique<eng::Engine>(eng::EngineDef{assets ? assets : TARVOLT_SOURCE_DIR "/assets", "", false});
    eng::provideServices(*engine, {d.created.window.get(), quality, true, true});
    game::registerGameClasses(*engine);
    engine->scenes().setBuildList({"scenes/splash.json", "scenes/menu.json", "scenes/level.json"});
    game::UIHandler::levelSelected = level;
    engine->scenes().loadNow(2);
    auto& render = engine->get<eng::RenderSystem>();
    for (int warm = 0; warm < 30; ++warm) {  // the car settles, shader variants are compiled
        engine->runFrame(1.0f / 60.0f);
        render.present();
    }
    for (auto _ : state) {
        engine->runFrame(1.0f / 60.0f);
        render.present();
        glFinish();
    }
    const eng::RenderStats& st = render.renderer().stats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn_tris"] = double(st.triangles);
    state.counters["draw_calls"] = double(st.drawCalls);
    state.counters["shadow_calls"] = double(st.shadowDrawCalls);
    state.counters["instances"] = double(st.instances);
    engine.reset();
}
BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({{1}, {0, 1, 2}})
    ->ArgNames({"level", "quality"})
    ->UseRealTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
