// Helpers of the saved store's tests: a fresh folder per test, raw SQLite access behind the store's
// back, and the files' bytes. Header only, for tests/engine/platform.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"

namespace prefstest {

namespace fs = std::filesystem;
using eng::PrefsStore;

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file with SQLite directly, behind the store's back.
inline void rawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "prefs_store_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        log_.setEchoToStderr(false);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // In a folder that does not exist yet: opening must create it.
    std::string path() const { return dir_ + "/data/prefs.sqlite"; }
    std::unique_ptr<PrefsStore> open() { return PrefsStore::open(path(), log_); }

    std::vector<std::string> asideFiles() const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir_ + "/data")) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                found.push_back(e.path().string());
        }
        return found;
    }

    std::string dir_;
    eng::Log log_;
};

// A genuine store file holding one value, closed again.
inline void makeStore(const std::string& path) {
    eng::Log log;
    log.setEchoToStderr(false);
    PrefsStore::open(path, log)->setInt("PlayerCash", 5);
}

}  // namespace prefstest
