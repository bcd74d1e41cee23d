// The games services client on a real store file: what the leaderboard screen costs per frame when
// drawn on a board of many players (drawn for real through the UI painter into Dear ImGui's draw
// lists, without a window), what its queries cost (run when the screen opens and when a report
// changes the board, no longer per frame), and what one report costs (a committed write). The frame
// figure should stay flat from 10 to 100,000 players while the queries' grows.
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/games_view.h"
#include "engine/core/engine.h"
#include "engine/platform/games_catalogue.h"
#include "engine/platform/games_services.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/ui_fonts.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_theme.h"

namespace {

// Measures a games services client against a store file in a temporary folder. Bench fills one
// board through short-lived rival clients, then keeps a client for "ada", whose reads and reports
// are timed. All the clients share the engine, the catalogue and the store's file path, so the
// rivals' scores reach ada through the file. A client signs in and begins a frame before it
// reports.
constexpr const char* kBoard = "CgkI8tRvLtWcEAIQAA";

// Scores of `players` rivals written straight into the store's file, in one transaction.
void fillBoard(const std::string& file, int players) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO games_scores(leaderboard, player, score, reached) VALUES (?1, ?2, ?3, ?4)", -1, &st, nullptr);
    for (int i = 0; i < players; ++i) {
        const std::string name = "rival" + std::to_string(i);
        sqlite3_bind_text(st, 1, kBoard, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 3, static_cast<sqlite3_int64>(i) * 7919 % 100000);
        sqlite3_bind_int64(st, 4, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Bench {
    std::string dir;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::PrefsStore> store;
    eng::GamesServices* games = nullptr;  // provided to the engine, as the game's setup does

    explicit Bench(int players) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "games_bench_XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        engine = std::make_unique<eng::Engine>(eng::EngineDef{"", "", false});
        engine->log().setEchoToStderr(false);
        store = eng::PrefsStore::open(dir + "/prefs.sqlite", engine->log());
        const auto catalogue = eng::loadGamesCatalogue(TARVOLT_SOURCE_DIR "/assets/games/games_services.json", engine->log());
        games = &engine->provide(std::make_unique<eng::GamesServices>(*engine, eng::GamesServicesDef{"ada", store->filePath(), catalogue}));
        fillBoard(store->filePath(), players);
        games->authenticate({});
        games->beginFrame();
        games->reportScore(50000, kBoard, {});
    }
    ~Bench() {
        engine.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

// Dear ImGui with the UI's fonts baked and no back end: frames build draw lists that nothing shows.
struct HeadlessImGui {
    HeadlessImGui() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1280.0f, 720.0f);
        io.DeltaTime = 1.0f / 60.0f;
        io.IniFilename = nullptr;
        fonts.build(*io.Fonts, eng::UiFontDef{}, log);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~HeadlessImGui() { ImGui::DestroyContext(); }
    eng::Log log;
    eng::UiFonts fonts;
    eng::UiTheme theme = eng::UiTheme::load(TARVOLT_SOURCE_DIR "/assets/ui/theme.json", log);
};

// One frame of the open leaderboard screen: the client's frame service and the overlay's drawing.
void BM_LeaderboardScreenFrame(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    HeadlessImGui imgui;
    eng::GamesView view(*b.engine);
    b.games->showLeaderboard(kBoard);
    const eng::vec2 screen(1280.0f, 720.0f);
    for (auto _ : state) {
        b.games->beginFrame();
        ImGui::NewFrame();
        eng::UiPainter painter(*ImGui::GetForegroundDrawList(), imgui.fonts, imgui.theme);
        view.draw(painter, screen);
        benchmark::DoNotOptimize(ImGui::GetForegroundDrawList()->VtxBuffer.Size);
        ImGui::EndFrame();
    }
}
BENCHMARK(BM_LeaderboardScreenFrame)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The board's top rows and the player's place: what opening the screen, or a report that changes
// the board, costs once.
void BM_LeaderboardScreenQueries(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.games->leaderboard(kBoard, eng::kLeaderboardScreenRows));
        benchmark::DoNotOptimize(b.games->ownEntry(kBoard));
    }
}
BENCHMARK(BM_LeaderboardScreenQueries)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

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
