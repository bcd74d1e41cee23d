// Frame rate of a real level in a 1280x720 window with vsync off, per quality level: the level
// scene loaded from its files, the car standing at the start under the drive camera, every frame
// run and presented as the game does (scene, UI, swap). Counters give what the renderer drew and
// the processor time a frame took over all threads (work_ms).
// What the clouds and the baked tiles each cost a frame is measured by toggling them.
// Needs a display (run under xvfb-run); without one the cases are skipped. TARVOLT_BENCH_ASSETS
// names another data folder (an older one, to compare content on the same code).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "game/game_classes.h"
#include "game/menu/ui_handler.h"
#include "game/scenery/clouds_generator.h"
#include "game/scenery/tile_baker.h"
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

// The level scene of `level` at `quality`, loaded from its files into a new engine on the shared
// window; null (and the case skipped) without a display.
std::unique_ptr<eng::Engine> levelEngine(benchmark::State& state, int level, int quality) {
    Display& d = display();
    if (!d.created.window) {
        state.SkipWithError(d.created.error.c_str());
        return nullptr;
    }
    game::adInitialize::initializeOnce = true;
    const char* assets = std::getenv("TARVOLT_BENCH_ASSETS");
    auto engine = std::make_unique<eng::Engine>(eng::EngineDef{assets ? assets : TARVOLT_SOURCE_DIR "/assets", "", false});
    eng::provideServices(*engine, {d.created.window.get(), quality, true, true});
    game::registerGameClasses(*engine);
    engine->scenes().setBuildList({"scenes/splash.json", "scenes/menu.json", "scenes/level.json"});
    game::UIHandler::levelSelected = level;
    engine->scenes().loadNow(2);
    return engine;
}

void BM_LevelFrame(benchmark::State& state) {
    auto engine = levelEngine(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!engine) return;
    auto& render = engine->get<eng::RenderSystem>();
    for (int warm = 0; warm < 30; ++warm) {  // the car settles, shader variants are compiled
        engine->runFrame(1.0f / 60.0f);
        render.present();
    }
    // The process's processor time over all its threads (the software rasteriser's too): the
    // frame's work, which a busy machine stretches in wall time but not in this.
    auto processSeconds = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    };
    const double workBefore = processSeconds();
    for (auto _ : state) {
        engine->runFrame(1.0f / 60.0f);
        render.present();
        glFinish();
    }
    const double work = processSeconds() - workBefore;
    const eng::RenderStats& st = render.renderer().stats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn_tris"] = double(st.triangles);
    state.counters["draw_calls"] = double(st.drawCalls);
    state.counters["shadow_calls"] = double(st.shadowDrawCalls);
    state.counters["instances"] = double(st.instances);
    state.counters["work_ms"] = state.iterations() ? work * 1000.0 / double(state.iterations()) : 0.0;
    engine.reset();
}
BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({{1}, {0, 1, 2}})
    ->ArgNames({"level", "quality"})
    ->UseRealTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

// What a kind of scenery costs a frame (0: the clouds, 1: the baked tiles) on a level: frames with
// it shown and hidden alternate, so that a machine whose load changes over the run slows both alike,
// and their mean times are compared. Level 1 is the reference; level 12 places the most tiles.
void BM_LevelSceneryCost(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    const bool clouds = state.range(1) == 0;
    auto engine = levelEngine(state, static_cast<int>(state.range(2)), quality);
    if (!engine) return;
    auto& render = engine->get<eng::RenderSystem>();
    auto frame = [&] {
        engine->runFrame(1.0f / 60.0f);
        render.present();
        glFinish();
    };
    for (int warm = 0; warm < 30; ++warm) frame();
    // The objects to toggle: a cloud field's object (all its puffs) or a cloud standing alone; each tile.
    std::vector<eng::GameObject*> toggled;
    auto add = [&](eng::GameObject* go) {
        if (std::find(toggled.begin(), toggled.end(), go) == toggled.end()) toggled.push_back(go);
    };
    if (clouds) {
        for (eng::MeshRenderer* mr : engine->scene().findObjectsOfType<eng::MeshRenderer>()) {
            if (mr->mesh.kind != "cloud") continue;
            eng::GameObject* go = &mr->gameObject();
            add(go->parent() && go->parent()->getComponent<game::CloudsGenerator>() ? go->parent() : go);
        }
    } else {
        for (auto* baker : engine->scene().findObjectsOfType<game::TileBaker>()) add(&baker->gameObject());
    }
    double shownSeconds = 0.0, hiddenSeconds = 0.0;
    long long shownFrames = 0, hiddenFrames = 0;
    long long triangles = 0;
    bool shown = true;
    for (auto _ : state) {
        for (eng::GameObject* go : toggled) go->setActive(shown);
        const auto begun = std::chrono::steady_clock::now();
        frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        if (shown) {
            shownSeconds += seconds, ++shownFrames;
            triangles += render.renderer().stats().triangles;
        } else {
            hiddenSeconds += seconds, ++hiddenFrames;
            triangles -= render.renderer().stats().triangles;
        }
        shown = !shown;
    }
    const double shownMs = shownFrames ? shownSeconds * 1000.0 / double(shownFrames) : 0.0;
    const double hiddenMs = hiddenFrames ? hiddenSeconds * 1000.0 / double(hiddenFrames) : 0.0;
    state.counters["shown_ms"] = shownMs;
    state.counters["hidden_ms"] = hiddenMs;
    state.counters["cost_ms"] = shownMs - hiddenMs;
    state.counters["tris"] = shownFrames ? double(triangles) / double(shownFrames) : 0.0;
    state.counters["objects"] = double(toggled.size());
    engine.reset();
}
BENCHMARK(BM_LevelSceneryCost)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {1}})
    ->Args({0, 1, 12})
    ->ArgNames({"quality", "tiles", "level"})
    ->UseRealTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
