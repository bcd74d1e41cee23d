// The first level as the player sees it at its start, drawn in a 1280x720 window with vsync off,
// per quality level, with its scenery tiles shown and hidden: what the tiles cost a frame, read as
// the ratio of the two within one run. Each frame is the whole engine frame (the car at rest, the
// level's components, the render, the present). Needs a display (run under xvfb-run); without one
// all are skipped.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "game/game_classes.h"
#include "game/menu/ui_handler.h"
#include "game/scenery/tile_baker.h"
#include "game/services/ad_initialize.h"
#include "game/services/ads_manager.h"

namespace {

struct Shared {
    eng::Log log;
    eng::Window::Created created;
};

Shared& shared() {
    static Shared* s = [] {
        auto* s = new Shared();  // lives for the process: the GL context must outlast every benchmark
        s->log.setEchoToStderr(false);
        eng::WindowDef def;
        def.vsync = false;
        def.highDpi = false;
        s->created = eng::Window::create(def, s->log);
        return s;
    }();
    return *s;
}

void BM_LevelStartFrame(benchmark::State& state) {
    Shared& s = shared();
    if (!s.created.window) {
        state.SkipWithError(s.created.error.c_str());
        return;
    }
    const int quality = static_cast<int>(state.range(0));
    const bool tiles = state.range(1) != 0;
    game::adInitialize::initializeOnce = true;
    game::UIHandler::levelSelected = 0;
    {
        eng::Engine engine(eng::EngineDef{TARVOLT_SOURCE_DIR "/assets", "", false});
        eng::provideServices(engine, eng::ServicesDef{s.created.window.get(), quality, true, true});
        game::registerGameClasses(engine);
        engine.scenes().setBuildList({"scenes/splash.json", "scenes/menu.json", "scenes/level.json"});
        if (!engine.scenes().loadNow(2)) {
            state.SkipWithError("the level scene did not load");
            return;
        }
        auto& render = engine.get<eng::RenderSystem>();
        auto frame = [&] {
            engine.runFrame(1.0f / 50.0f);
            render.present();
            glFinish();
        };
        for (int warm = 0; warm < 5; ++warm) frame();  // shader variants and own meshes on first use
        int tileMeshes = 0;
        for (auto* baker : engine.scene().findObjectsOfType<game::TileBaker>()) {
            ++tileMeshes;
            if (!tiles) baker->gameObject().setActive(false);
        }
        frame();
        for (auto _ : state) frame();
        const eng::RenderStats& st = render.renderer().stats();
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["tile_meshes"] = tiles ? tileMeshes : 0;
        state.counters["drawn_tris"] = double(st.triangles);
        state.counters["draw_calls"] = double(st.drawCalls);
    }
    game::AdsManager::_instance = nullptr;
}
// Fixed iterations: the level's timer runs down in game time, and its end would change the frame.
BENCHMARK(BM_LevelStartFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"quality", "tiles"})
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
