// Engine core costs: frame overhead of idle components, template instantiation, pending timed calls.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace {

// Times the engine's own work per frame, per template copy and per timed call. Idle does next to
// nothing in Update and Tick, so what is measured is the cost of reaching it. Each benchmark
// builds a fresh engine through makeEngine, which registers Idle under the name that the
// template's JSON refers to. The set-up runs before the timed loop, and the template's clean-up
// runs with the clock stopped.
struct Idle : eng::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
    void Tick() { ++ticks; }
    static void reflect(eng::Reflect<Idle>& r) { r.field("ticks", &Idle::ticks).method("Tick", &Idle::Tick); }
};

std::unique_ptr<eng::Engine> makeEngine(const std::string& assets = "") {
    auto e = std::make_unique<eng::Engine>(eng::EngineDef{assets, "", false});
    e->classes().add<Idle>("Idle");
    return e;
}

void BM_FrameWith1000IdleComponents(benchmark::State& state) {
    auto engine = makeEngine();
    for (int i = 0; i < 1000; ++i) engine->scene().createObject("o" + std::to_string(i)).addComponent<Idle>();
    // Run once untimed, so that whatever the first frame does for new components stays out of the
    // figures.
    engine->runFrame(0.02f);
    for (auto _ : state) engine->runFrame(0.02f);
}
BENCHMARK(BM_FrameWith1000IdleComponents)->Unit(benchmark::kMicrosecond);

void BM_Instantiate5000ObjectTemplate(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "tarvolt_bench_assets";
    std::filesystem::create_directories(dir / "templates");
    {
        // 4999 children and the root make the 5000 objects. Each child's ticks differs, so a
        // reflected field is set on every copy.
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < 4999; ++i)
            children.push_back({{"name", "Piece" + std::to_string(i)}, {"tag", "Ground"},
                                {"position", {i * 2.0, 0.0, 0.0}}, {"components", {{{"type", "Idle"}, {"ticks", i}}}}});
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the engine reads it.
        std::ofstream(dir / "templates" / "Big.json") << nlohmann::json{{"name", "Big"}, {"children", children}}.dump();
    }
    auto engine = makeEngine(dir.string());
    engine->resources().document("Big");  // parsed once, as in play
    for (auto _ : state) {
        eng::GameObject* go = engine->resources().instantiate("Big");
        benchmark::DoNotOptimize(go);
        // Removing the copy is not part of the cost measured, but it must happen on each turn or
        // the scene would grow by 5000 objects an iteration. The frame has zero length, so game
        // time stands still.
        state.PauseTiming();
        engine->scene().destroy(*go);
        engine->runFrame(0.0f);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Instantiate5000ObjectTemplate)->Unit(benchmark::kMillisecond);

void BM_FrameWith10000PendingTimedCalls(benchmark::State& state) {
    auto engine = makeEngine();
    auto& go = engine->scene().createObject("Calls");
    std::vector<Idle*> targets;
    // The 10000 calls are dealt out round these 100 components, 100 to each: component 3 takes
    // calls 3, 103, 203 and so on, first due at 0.06 s, 2.06 s, 4.06 s.
    for (int i = 0; i < 100; ++i) targets.push_back(&go.addComponent<Idle>());
    // Spread over 200 s of game time, so about 3 fall due in each 1/60 s frame.
    for (int i = 0; i < 10000; ++i) targets[i % 100]->invokeRepeating("Tick", (i % 10000) * 0.02f, 200.0f);
    for (auto _ : state) engine->runFrame(1.0f / 60.0f);
    state.counters["pending"] = static_cast<double>(engine->timedCalls().size());
}
BENCHMARK(BM_FrameWith10000PendingTimedCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
