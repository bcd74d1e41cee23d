// Level play headless: a full level driven by the autopilot (simulated seconds per wall second)
// and the level scene's load, from the load call to the end of its first frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "game/driving/autopilot_run.h"
#include "game/game_classes.h"
#include "game/menu/ui_handler.h"
#include "game/services/ad_initialize.h"

namespace {

std::unique_ptr<eng::Engine> makeEngine() {
    auto e = std::make_unique<eng::Engine>(eng::EngineDef{TARVOLT_SOURCE_DIR "/assets", "", false});
    eng::provideServices(*e, {nullptr, -1, true, false});
    game::registerGameClasses(*e);
    e->scenes().setBuildList({"scenes/splash.json", "scenes/menu.json", "scenes/level.json"});
    return e;
}

void BM_AutopilotLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double simulated = 0.0, wall = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        game::adInitialize::initializeOnce = true;
        auto engine = makeEngine();
        game::UIHandler::levelSelected = level;
        engine->scenes().loadNow(2);
        game::AutopilotRun run(level);
        state.ResumeTiming();
        while (!run.step(*engine) && engine->time().time < 120.0) engine->runFrame(1.0f / 60.0f);
        state.PauseTiming();
        if (run.outcome()) {
            simulated += run.outcome()->gameSeconds;
            wall += run.outcome()->wallSeconds;
        }
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["sim_x_realtime"] = wall > 0 ? simulated / wall : 0.0;
}
BENCHMARK(BM_AutopilotLevel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LevelSceneLoadToFirstFrame(benchmark::State& state) {
    game::adInitialize::initializeOnce = true;
    auto engine = makeEngine();
    game::UIHandler::levelSelected = 1;
    engine->scenes().loadNow(1);
    for (auto _ : state) {
        engine->scenes().loadScene(2);
        engine->runFrame(1.0f / 60.0f);  // the load happens at this frame's end
        engine->runFrame(1.0f / 60.0f);  // the level's first frame
    }
}
BENCHMARK(BM_LevelSceneLoadToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
