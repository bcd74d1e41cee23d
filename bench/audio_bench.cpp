// Audio costs on the device thread: one device pull of the mix with a number of voices, and the
// master limiter's share of it (limiting a loud block on its own); and the synthesis of each clip
// of the game's bank, the work that a first use (or the warming thread) pays once per process.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <memory>
#include <vector>

#include "engine/audio/clip_recipe.h"
#include "engine/audio/clip_synth.h"
#include "engine/audio/mixer.h"
#include "engine/audio/peak_limiter.h"

namespace {

constexpr int kBlock = 512;  // frames of one device pull

std::shared_ptr<const eng::AudioClip> tone(float amplitude, float hz) {
    eng::AudioClip c;
    c.name = "tone";
    for (int i = 0; i < eng::kMixerRate; ++i)
        c.samples.push_back(amplitude * static_cast<float>(std::sin(6.283185307179586 * hz * i / eng::kMixerRate)));
    return std::make_shared<const eng::AudioClip>(std::move(c));
}

// range(0): voices sounding; range(1): 1 to drive the sum past full scale so that the limiter works.
void BM_MixerRenderBlock(benchmark::State& state) {
    eng::Log log;
    log.setEchoToStderr(false);
    eng::Mixer mixer(log);
    const float level = state.range(1) ? 0.5f : 0.5f / static_cast<float>(state.range(0));
    for (int v = 0; v < state.range(0); ++v)
        mixer.play({.clip = tone(level, 110.0f * static_cast<float>(v + 1)), .loop = true});
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        mixer.render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_MixerRenderBlock)->Args({1, 0})->Args({16, 0})->Args({16, 1})->Args({64, 1})->Unit(benchmark::kMicrosecond);

void BM_PeakLimiterBlock(benchmark::State& state) {
    eng::PeakLimiter limiter({}, eng::kMixerRate);
    std::vector<float> loud(2 * kBlock);
    for (int f = 0; f < kBlock; ++f) loud[2 * f] = loud[2 * f + 1] = 3.0f * static_cast<float>(std::sin(0.05 * f));
    std::vector<float> out(loud.size());
    for (auto _ : state) {
        out = loud;
        limiter.process(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_PeakLimiterBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

void BM_SynthesiseGameClip(benchmark::State& state, const std::string& name) {
    std::ifstream in(std::string(TARVOLT_SOURCE_DIR) + "/assets/audio/clips.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    const eng::ClipRecipe recipe = eng::readClipRecipe(doc["clips"][name], "/clips/" + name);
    for (auto _ : state) benchmark::DoNotOptimize(eng::synthesiseClip(name, recipe).samples.data());
}
BENCHMARK_CAPTURE(BM_SynthesiseGameClip, click, std::string("click"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseGameClip, coin, std::string("coin"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseGameClip, engine, std::string("engine"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseGameClip, music_level, std::string("music_level"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseGameClip, music_menu, std::string("music_menu"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
