// The games services client on a real store file: what its screens cost per frame (the board's top
// rows and the player's place, the achievements with progress) on a board of many players, and what
// one report costs (a committed write).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/games_catalogue.h"
#include "engine/platform/games_services.h"
#include "engine/platform/prefs_store.h"

namespace {

// Measures a games services client against a store file in a temporary folder. Bench fills one
// board through short-lived rival clients, then keeps a client for "ada", whose reads and reports
// are timed. All the clients share the engine, the catalogue and the store's file path, so the
// rivals' scores reach ada through the file. A client signs in and begins a frame before it
// reports.
constexpr const char* kBoard = "CgkI8tRvLtWcEAIQAA";

struct Bench {
    std::string dir;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::PrefsStore> store;
    std::unique_ptr<eng::GamesServices> games;

    explicit Bench(int players) {
        // mkdtemp replaces the X's in place, so it needs a writable string rather than a literal.
        std::string tmpl = (std::filesystem::temp_directory_path() / "games_bench_XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        engine = std::make_unique<eng::Engine>(eng::EngineDef{"", "", false});
        store = eng::PrefsStore::open(dir + "/prefs.sqlite", engine->log());
        const auto catalogue = eng::loadGamesCatalogue(TARVOLT_SOURCE_DIR "/assets/games/games_services.json", engine->log());
        for (int i = 0; i < players; ++i) {
            eng::GamesServices other(*engine, {"rival" + std::to_string(i), store->filePath(), catalogue});
            other.authenticate({});
            other.beginFrame();
            // Multiplying by 7919 and wrapping at 100000 scatters the scores out of order: rival 1
            // gets 7919, rival 13 gets 102947 - 100000 = 2947. The two numbers share no factor, so
            // scores repeat only from 100000 players on.
            other.reportScore(static_cast<std::int64_t>(i) * 7919 % 100000, kBoard, {});
        }
        games = std::make_unique<eng::GamesServices>(*engine, eng::GamesServicesDef{"ada", store->filePath(), catalogue});
        games->authenticate({});
        games->beginFrame();
        // Places the player inside the board rather than at an end: with 10 rivals, three (55433,
        // 63352 and 71271) score more.
        games->reportScore(50000, kBoard, {});
    }
    ~Bench() {
        // The client and the store go before their folder is deleted. The engine, which the client
        // was built on, is destroyed after this body and so outlives it.
        games.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_LeaderboardScreenReads(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.games->leaderboard(kBoard, 8));
        benchmark::DoNotOptimize(b.games->ownEntry(kBoard));
    }
}
BENCHMARK(BM_LeaderboardScreenReads)->Arg(10)->Arg(1000);

void BM_AchievementsScreenReads(benchmark::State& state) {
    Bench b(1);
    for (auto _ : state) benchmark::DoNotOptimize(b.games->achievements());
}
BENCHMARK(BM_AchievementsScreenReads);

void BM_ReportScore(benchmark::State& state) {
    Bench b(10);
    // Starts above the 50000 reported in Bench and rises by one each time, so no report repeats or
    // falls below an earlier one of this player.
    std::int64_t score = 60000;
    for (auto _ : state) b.games->reportScore(++score, kBoard, {});
}
BENCHMARK(BM_ReportScore);

}  // namespace

BENCHMARK_MAIN();
