// The ghost's costs: recording one physics step's sample, the size of a ten-minute run file
// (driven on keys, and by an analogue source whose every input is kept exactly), and loading such
// a file from disk into a replayable run. Figures are reported, never asserted.
#include <cmath>
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "game/ghost/run_file.h"
#include "game/ghost/run_record.h"

namespace {

// Makes up a drive of 30000 samples, ten minutes at 50 steps a second, and times recording,
// serialising and loading it. sampleAt produces the drive step by step, and tenMinutes gathers it
// into a RunRecord that serialiseRun turns into bytes. The load benchmark writes those bytes to a
// temporary file and reads them back through loadRunFile. The analogue flag changes only the input
// fields; the motion is the same either way.
constexpr int kTenMinutes = 10 * 60 * 50;

// A drive along bends, hills and hops, as a car's samples would read.
game::RunSample sampleAt(int i, bool analogue) {
    // Heading, wheel spin and position carry over between calls, so a caller must start at step 0,
    // which resets them, and go up one step at a time.
    static float heading = 0.0f, spin = 0.0f;
    static eng::vec3 p{0.0f};
    if (i == 0) heading = spin = 0.0f, p = eng::vec3(0.0f, 1.2f, 0.0f);
    const float t = float(i) * 0.02f;
    // The ramp reaches its cap of 36 at 8.5 s (2 + 8.5 * 4); the slow swing then scales it between
    // 0.6 and 1, so speed stays between 21.6 and 36.
    const float speed = std::min(36.0f, 2.0f + t * 4.0f) * (0.8f + 0.2f * std::sin(t * 0.05f));
    const float steer = 0.6f * std::sin(t * 0.7f);
    heading += steer * speed * 0.02f / 25.0f;
    p += eng::vec3(std::sin(heading), 0.0f, std::cos(heading)) * speed * 0.02f;
    // Height is set from the time, not accumulated like x and z, so it stays between -2.8 and 5.2.
    p.y = 1.2f + 4.0f * std::sin(t * 0.1f);
    spin += speed * 0.02f / 0.36f;
    game::RunSample s;
    s.position = p;
    s.rotation = glm::angleAxis(heading, eng::vec3(0, 1, 0)) * glm::angleAxis(0.04f * std::sin(t), eng::vec3(0, 0, 1));
    s.steerDeg = steer * 30.0f;
    s.spin = {spin, spin * 1.002f, spin * 0.998f, spin};
    // On for one block of 400 steps in five: steps 400 to 799, then 2400 to 2799.
    s.boost = (i / 400) % 5 == 1;
    if (analogue) {
        // These values change from step to step, whereas the key inputs below hold still for at
        // least 60 steps at a time.
        s.input.throttle = 0.8f + 0.2f * std::sin(t * 3.0f);
        s.input.steer = steer;
    } else {
        // Lifts off for 150 steps in every 1350, beginning with steps 0 to 149.
        s.input.throttle = (i / 150) % 9 == 0 ? 0.0f : 1.0f;
        // Cycles through -1, 0 and 1, holding each for 60 steps.
        s.input.steerKeys = float(((i / 60) % 3) - 1);
    }
    return s;
}

game::RunRecord tenMinutes(bool analogue) {
    game::RunRecord run;
    run.samples.reserve(kTenMinutes);
    for (int i = 0; i < kTenMinutes; ++i) run.add(sampleAt(i, analogue));
    run.finishStep = kTenMinutes;
    return run;
}

void BM_RecordOneStep(benchmark::State& state) {
    std::vector<game::RunSample> samples;
    // Samples are made beforehand so that the sines and rotations are not timed with the
    // recording.
    for (int i = 0; i < 3000; ++i) samples.push_back(sampleAt(i, true));
    game::RunRecord run;
    run.samples.reserve(samples.size());
    size_t i = 0;
    for (auto _ : state) {
        if (i == samples.size()) {
            i = 0;
            // clear keeps the vector's capacity, so starting over does not bring allocation back
            // into the timed loop.
            run.samples.clear();
        }
        run.add(samples[i++]);
        benchmark::DoNotOptimize(run.samples.back());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordOneStep);

void BM_TenMinuteFile(benchmark::State& state) {
    const game::RunRecord run = tenMinutes(state.range(0) != 0);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = game::serialiseRun(run).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_kB"] = double(bytes) / 1000.0;
    state.SetLabel(state.range(0) ? "analogue input" : "key input");
}
BENCHMARK(BM_TenMinuteFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadTenMinuteGhost(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "tarvolt-ghost-bench.run";
    const auto bytes = game::serialiseRun(tenMinutes(state.range(0) != 0));
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before the first load.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    eng::Log log;
    log.setEchoToStderr(false);
    for (auto _ : state) {
        auto run = game::loadRunFile(path.string(), 0, 0, 0, log);
        // Without this a failed load would pass for a very fast one.
        if (!run) state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(run);
    }
    std::filesystem::remove(path);
    state.SetLabel(state.range(0) ? "analogue input" : "key input");
}
BENCHMARK(BM_LoadTenMinuteGhost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
