// Cost of one saved-store write (a committed SQLite transaction) and one read (the in-memory copy); a
// level's result written as one batch against the same writes one by one; and a write while another
// process holds the file, which after the first wait must cost no more than a failed try.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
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

// The completion's writes: the unlock, then the stars in three steps.
void writeLevelResult(eng::PrefsStore& store, int run) {
    store.setInt("MaxClearedLevelNo", run % 14 + 1);
    store.setInt("Level_0Stars_", 1);
    store.setInt("Level_0Stars_", store.getInt("Level_0Stars_") + 1);
    store.setInt("Level_0Stars_", store.getInt("Level_0Stars_") + 1);
}

void BM_PrefsStoreLevelResultOneByOne(benchmark::State& state) {
    TempStore t;
    int run = 0;
    for (auto _ : state) writeLevelResult(*t.store, ++run);
}
BENCHMARK(BM_PrefsStoreLevelResultOneByOne);

void BM_PrefsStoreLevelResultBatched(benchmark::State& state) {
    TempStore t;
    int run = 0;
    for (auto _ : state) {
        eng::PrefsStore::Batch result(*t.store);
        writeLevelResult(*t.store, ++run);
    }
}
BENCHMARK(BM_PrefsStoreLevelResultBatched);

void BM_PrefsStoreWriteWhileLocked(benchmark::State& state) {
    TempStore t;
    t.store->setInt("PlayerCash", 0);
    sqlite3* other = nullptr;
    sqlite3_open((t.dir + "/prefs.sqlite").c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('other', 'int', 1);", nullptr, nullptr, nullptr);
    t.store->setInt("PlayerCash", -1);  // the one write that waits for the lock
    int value = 0;
    for (auto _ : state) t.store->setInt("PlayerCash", ++value);
    state.counters["lock_waits"] = t.store->lockWaits();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_PrefsStoreWriteWhileLocked);

}  // namespace

BENCHMARK_MAIN();
