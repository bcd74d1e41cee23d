// Cost of one saved-store write (a committed SQLite transaction) and one read (the in-memory copy).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temporary folder, removed afterwards.
struct TempStore {
    TempStore() {
        std::string tmpl = (fs::temp_directory_path() / "prefs_store_bench_XXXXXX").string();
        if (mkdtemp(tmpl.data()) != nullptr) dir = tmpl;
        log.setEchoToStderr(false);
        store = eng::PrefsStore::open(dir + "/prefs.sqlite", log);
    }
    ~TempStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
    eng::Log log;
    std::unique_ptr<eng::PrefsStore> store;
};

void BM_PrefsStoreWriteInt(benchmark::State& state) {
    TempStore t;
    for (int i = 0; i < 50; ++i) t.store->setInt("Level_" + std::to_string(i) + "Stars_", i % 4);
    int value = 0;
    for (auto _ : state) t.store->setInt("PlayerCash", ++value);
    if (!t.store->persistent()) state.SkipWithError("the store fell back to memory");
}
BENCHMARK(BM_PrefsStoreWriteInt);

void BM_PrefsStoreReadInt(benchmark::State& state) {
    TempStore t;
    for (int i = 0; i < 50; ++i) t.store->setInt("Level_" + std::to_string(i) + "Stars_", i % 4);
    t.store->setInt("purchaseable_Category_0purchaseable_objectSelected_2Mod_Selected_1Varitation_Selcted_", 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            t.store->getInt("purchaseable_Category_0purchaseable_objectSelected_2Mod_Selected_1Varitation_Selcted_"));
}
BENCHMARK(BM_PrefsStoreReadInt);

}  // namespace

BENCHMARK_MAIN();
