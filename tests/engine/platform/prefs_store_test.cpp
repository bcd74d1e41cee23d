/*
 * Exercises a key-value store that keeps ints, floats and strings in a SQLite file, mostly by
 * writing through one store object, closing it and reading back through another on the same path.
 * Each test has its own folder and log, and the log's error and warning counts tell a quiet
 * success from a reported recovery. A parameterised suite prepares files the store must not adopt
 * and compares their bytes with the file moved aside. The last test writes from a forked child and
 * kills it, so only what reached the disk can carry the values over.
 */
#include "engine/platform/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/platform/prefs_store_fixture.h"

namespace {

namespace fs = std::filesystem;
using eng::LogLevel;
using eng::PrefsStore;
using namespace prefstest;

// A read with a fallback stores nothing: after getInt returns 7, hasKey still says the key is
// absent. Opening alone creates the missing data folder and the file, without a warning.
TEST_F(PrefsStoreTest, AbsentKeysReadTheirDefaultsAndTheFileIsCreated) {
    auto store = open();
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(fs::exists(path()));
    EXPECT_EQ(store->getInt("PlayerCash"), 0);
    EXPECT_EQ(store->getInt("PlayerCash", 7), 7);
    EXPECT_EQ(store->getFloat("GameVolume"), 0.0f);
    EXPECT_EQ(store->getFloat("GameVolume", 1.0f), 1.0f);
    EXPECT_EQ(store->getString("ReverseCamMode"), "");
    EXPECT_EQ(store->getString("ReverseCamMode", "ON"), "ON");
    EXPECT_FALSE(store->hasKey("PlayerCash"));
    EXPECT_EQ(log_.count(LogLevel::Error) + log_.count(LogLevel::Warning), 0);
}

TEST_F(PrefsStoreTest, EveryValueRoundTripsExactlyAcrossReopen) {
    const std::vector<int> ints = {0, 1, -1, 42, INT_MAX, INT_MIN};
    // Under == the value -0.0f equals 0.0f and NaN differs from itself, so these floats need the
    // bit comparison in check.
    const std::vector<float> floats = {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, 16777215.0f, -2.5e-38f,
                                       std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    // The explicit length 3 keeps the zero byte inside the string; built from the bare literal it
    // would end after the first letter.
    const std::vector<std::string> strings = {"", "ON", "Purchased", "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93",
                                              std::string("a\0b", 3), std::string(20000, 'x')};
    auto write = [&](PrefsStore& s) {
        for (std::size_t i = 0; i < ints.size(); ++i) s.setInt("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) s.setFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < strings.size(); ++i) s.setString("s" + std::to_string(i), strings[i]);
    };
    // The fallbacks 99, 99.0f and "?" are in none of the lists, so a lost entry fails the
    // comparison. With a fallback of 0, a missing i0 would look right.
    auto check = [&](const PrefsStore& s, const char* when) {
        SCOPED_TRACE(when);
        for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(s.getInt("i" + std::to_string(i), 99), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(s.getFloat("f" + std::to_string(i), 99.0f)),
                      std::bit_cast<std::uint32_t>(floats[i]))
                << "float " << floats[i];
        for (std::size_t i = 0; i < strings.size(); ++i)
            EXPECT_EQ(s.getString("s" + std::to_string(i), "?"), strings[i]) << "string " << i;
    };
    {
        auto store = open();
        write(*store);
        check(*store, "same run");
    }
    auto reopened = open();
    check(*reopened, "after reopen");
    EXPECT_EQ(reopened->size(), ints.size() + floats.size() + strings.size());
    EXPECT_EQ(log_.count(LogLevel::Warning) + log_.count(LogLevel::Error), 0);
}

TEST_F(PrefsStoreTest, KeysAreExactAndCaseSensitive) {
    // The keys differ only in letter case, an outer space or one digit, so a store that folds case
    // or trims would merge some and end with fewer than 7 entries.
    const std::vector<std::string> keys = {"PlayerCash", "playercash", "PLAYERCASH", "PlayerCash ", " PlayerCash",
                                           "Level_1Stars_", "Level_11Stars_"};
    {
        auto store = open();
        for (std::size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i) + 1);
    }
    auto store = open();
    ASSERT_EQ(store->size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
    EXPECT_FALSE(store->hasKey("Playercash"));
}

// A key holds one value of one type: a write replaces it whatever its type was, and a getter of
// another type answers its fallback without converting. Here j goes from int through float and
// string back to int, so a leftover of an earlier type would show after the reopen as a wrong
// value or a size above 2.
TEST_F(PrefsStoreTest, WritingUnderAnotherTypeReplacesTheValue) {
    {
        auto store = open();
        store->setInt("k", 5);
        store->setString("k", "five");
        EXPECT_EQ(store->getInt("k", -1), -1);
        EXPECT_EQ(store->getString("k"), "five");
        store->setFloat("k", 5.5f);
        store->setInt("j", 1);
        store->setFloat("j", 2.0f);
        store->setString("j", "x");
        store->setInt("j", 3);
    }
    auto store = open();
    EXPECT_EQ(store->size(), 2u);
    EXPECT_EQ(store->getFloat("k", -1.0f), 5.5f);
    EXPECT_EQ(store->getInt("k", -1), -1);
    EXPECT_EQ(store->getString("k", "none"), "none");
    EXPECT_EQ(store->getInt("j"), 3);
    EXPECT_EQ(store->getFloat("j", -1.0f), -1.0f);
    EXPECT_TRUE(store->hasKey("j"));
}

TEST_F(PrefsStoreTest, KeysAndValuesHoldingSqlAreStoredLiterally) {
    const std::vector<std::string> texts = {"'", "\"", "a'b\"c", "'; DROP TABLE prefs; --",
                                            "x'); DELETE FROM prefs; --", "?1", ":key", "%_*", "\\", "key;value"};
    {
        auto store = open();
        // Had one of the texts run as SQL, this row would be gone. Doubling the text in the value
        // also makes a key and value stored the wrong way round visible.
        store->setInt("witness", 1);
        for (const auto& t : texts) store->setString(t, t + t);
    }
    auto store = open();
    EXPECT_EQ(store->size(), texts.size() + 1);
    EXPECT_EQ(store->getInt("witness"), 1);
    for (const auto& t : texts) EXPECT_EQ(store->getString(t), t + t) << t;
}

// One way of preparing a file the store must not adopt. The name becomes the test's suffix, so it
// must be unique in the suite and hold only letters, digits or underscores. The folder of the path
// must exist before make is called, and make leaves a closed file there.
struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;
};
// GoogleTest finds this overload through the namespace of BadFile and prints the name in its
// messages; otherwise it would dump the parameter's bytes.
void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

class PrefsStoreBadFileTest : public PrefsStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PrefsStoreBadFileTest, IsMovedAsideAndTheStoreStartsEmptyAndWritable) {
    fs::create_directories(dir_ + "/data");
    GetParam().make(path());
    // Taken before the open, since afterwards path() holds the store's fresh file.
    const std::string original = readBytes(path());
    {
        auto store = open();
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(store->size(), 0u);
        store->setInt("PlayerCash", 250);
    }
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), original) << "the bad file must be kept as it was found";
    ASSERT_EQ(log_.count(LogLevel::Error), 1);
    EXPECT_EQ(log_.count(LogLevel::Error, path()), 1);
    EXPECT_EQ(log_.count(LogLevel::Error, aside[0]), 1);

    // If the fresh file lacked anything the store checks for, this open would move it aside in
    // turn and the error count would reach 2.
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("PlayerCash"), 250);
    EXPECT_EQ(log_.count(LogLevel::Error), 1) << "the fresh file must open cleanly";
}


// A database in a rollback journal carrying our marks, with `sql` run in it.
std::string markedAsOurs(const std::string& sql) {
    // SQLite keeps both marks in the database header, so they need no table. The last semicolon
    // lets the caller's SQL follow directly.
    return "PRAGMA journal_mode = DELETE; PRAGMA application_id = 1414682196; PRAGMA user_version = 1;" + sql;
}

std::string randomBytes(std::size_t n, unsigned seed) {
    // A seed gives the same sequence on every platform, so a failing case repeats. Each draw
    // supplies one byte, its low eight bits.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

// The cases run from bytes that are no database, over databases without the marks, to marked files
// with another version or schema. The header case is 15 characters and a zero byte, 16 in all,
// plus 4080 random bytes, so the signature matches and the damage starts only behind it.
INSTANTIATE_TEST_SUITE_P(
    PrefsStore, PrefsStoreBadFileTest,
    ::testing::Values(
        BadFile{"Garbage", [](const std::string& p) { writeBytes(p, randomBytes(8192, 1)); }},
        BadFile{"ShortText", [](const std::string& p) { writeBytes(p, "PlayerCash=100\n"); }},
        BadFile{"SqliteHeaderThenGarbage",
                [](const std::string& p) { writeBytes(p, std::string("SQLite format 3\0", 16) + randomBytes(4080, 2)); }},
        BadFile{"ForeignDatabase",
                [](const std::string& p) { rawExec(p, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);"); }},
        BadFile{"SameTableWithoutOurMarks",
                [](const std::string& p) { rawExec(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"); }},
        BadFile{"NewerSchemaVersion",
                [](const std::string& p) {
                    // Only the version differs from a genuine file, so nothing but the version
                    // check can refuse it.
                    makeStore(p);
                    rawExec(p, "PRAGMA user_version = 2;");
                }},
        BadFile{"OurMarksWithoutTheTable",
                [](const std::string& p) {
                    makeStore(p);
                    rawExec(p, "PRAGMA journal_mode = DELETE; DROP TABLE prefs; CREATE TABLE other(x);");
                }},
        // In a rollback journal, as another program leaves a file: switching it to our journal before
        // judging it would change its header, and the file moved aside would not be the one found.
        BadFile{"ViewNamedLikeOurTable",
                [](const std::string& p) {
                    // The view offers a row that a SELECT would read as PlayerCash 7, so a
                    // successful query is not enough to accept the file.
                    rawExec(p, markedAsOurs("CREATE VIEW prefs AS SELECT 'PlayerCash' AS key, 'int' AS kind, 7 AS value;"));
                }},
        BadFile{"OurMarksOnATableOfAnotherShape",
                [](const std::string& p) {
                    rawExec(p, markedAsOurs("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value, note TEXT);"
                                            "INSERT INTO prefs VALUES('PlayerCash', 'int', 7, 'kept by another tool');"));
                }},
        BadFile{"OurTableBesideAnother",
                [](const std::string& p) {
                    // The prefs table is genuine and holds PlayerCash 5, yet the extra table alone
                    // disqualifies the file, and the value is not carried over.
                    makeStore(p);
                    rawExec(p, "PRAGMA journal_mode = DELETE; CREATE TABLE extra(x); INSERT INTO extra VALUES(1);");
                }}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, TwoBadFilesInOneSecondAreBothKept) {
    fs::create_directories(dir_ + "/data");
    writeBytes(path(), randomBytes(4096, 3));
    // The returned store is a temporary destroyed at the semicolon, so the database is closed
    // before its files are removed.
    open();
    fs::remove(path());
    // A journal left by the first fresh store would otherwise lie beside the second bad file.
    // Removing an absent file just returns false.
    fs::remove(path() + "-wal");
    fs::remove(path() + "-shm");
    writeBytes(path(), randomBytes(4096, 4));
    open();
    // An aside name built from the time in seconds alone could collide here, and the later file
    // would replace the earlier one, leaving 1.
    EXPECT_EQ(asideFiles().size(), 2u);
    EXPECT_EQ(log_.count(LogLevel::Error), 2);
}

TEST_F(PrefsStoreTest, DamagedEntriesAreSkippedAndTheRestIsKept) {
    open()->setInt("PlayerCash", 90);
    // Each row breaks one rule: text where the kind says int, 5000000000 above INT_MAX
    // (2147483647), and an integer where the kind says string.
    rawExec(path(),
            "INSERT INTO prefs VALUES('textUnderInt', 'int', 'ten');"
            "INSERT INTO prefs VALUES('tooBigForInt32', 'int', 5000000000);"
            "INSERT INTO prefs VALUES('intUnderString', 'string', 5);");
    auto store = open();
    EXPECT_EQ(store->getInt("PlayerCash"), 90);
    EXPECT_FALSE(store->hasKey("textUnderInt"));
    EXPECT_FALSE(store->hasKey("tooBigForInt32"));
    EXPECT_FALSE(store->hasKey("intUnderString"));
    EXPECT_EQ(log_.count(LogLevel::Warning, "skipped 3 entries"), 1);
    EXPECT_EQ(log_.count(LogLevel::Error), 0);
    EXPECT_TRUE(asideFiles().empty()) << "a few bad entries are no reason to drop the whole store";
    // Writing a key whose damaged row was in the file must not fail on a duplicate. The check
    // opens a second store while the first is still open, so it sees only what was committed.
    store->setInt("tooBigForInt32", 1);
    EXPECT_EQ(open()->getInt("tooBigForInt32"), 1);
}

TEST_F(PrefsStoreTest, UncreatableFolderFallsBackToMemory) {
    // A plain file in the place of a parent folder makes creating sub fail even for root, which
    // permission bits would not.
    writeBytes(dir_ + "/plainfile", "not a folder");
    const std::string where = dir_ + "/plainfile/sub/prefs.sqlite";
    auto store = PrefsStore::open(where, log_);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(log_.count(LogLevel::Error, where), 1);
    store->setInt("PlayerCash", 10);
    store->setString("ReverseCamMode", "OFF");
    store->flush();
    EXPECT_EQ(store->getInt("PlayerCash"), 10);
    EXPECT_EQ(store->getString("ReverseCamMode"), "OFF");
}

TEST_F(PrefsStoreTest, FlushLeavesEveryValueInTheMainFileAlone) {
    auto store = open();
    for (int i = 0; i < 20; ++i) store->setInt("k" + std::to_string(i), i * 3);
    store->setString("GetReward", "true");
    // While the store is open its writes sit in the journal beside the file; a copy of the main file
    // holds them only after a flush.
    store->flush();
    // The copy gets a folder of its own with no journal beside it, and the store is still open, so
    // closing cannot have folded the writes in. The size is 20 + 1 = 21, and k19 holds 19 * 3 =
    // 57.
    const std::string copy = dir_ + "/copy/prefs.sqlite";
    fs::create_directories(dir_ + "/copy");
    fs::copy_file(path(), copy);
    auto fromCopy = PrefsStore::open(copy, log_);
    EXPECT_EQ(fromCopy->size(), 21u);
    EXPECT_EQ(fromCopy->getInt("k19"), 57);
    EXPECT_EQ(fromCopy->getString("GetReward"), "true");
}

struct Write {
    std::string key;
    std::variant<int, float, std::string> value;
};

// 200 mixed writes over 40 keys, so later writes overwrite earlier ones, some under another type.
std::vector<Write> burst() {
    // Built from i alone, so child and parent get equal lists without sharing memory. As 40 leaves
    // remainder 1 when divided by 3, each rewrite changes the key's type: key0 is int, float,
    // string, int, float at i = 0, 40, 80, 120, 160 and ends as 160 / 7, about 22.86.
    std::vector<Write> w;
    for (int i = 0; i < 200; ++i) {
        std::string key = "key" + std::to_string(i % 40);
        switch (i % 3) {
            case 0: w.push_back({key, i * 1000 - 7}); break;
            case 1: w.push_back({key, static_cast<float>(i) / 7.0f}); break;
            default: w.push_back({key, "value " + std::to_string(i)}); break;
        }
    }
    return w;
}

TEST_F(PrefsStoreTest, EveryWriteSurvivesTheProcessBeingKilledRightAfterIt) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The fork comes before the parent opens its store, because a SQLite connection must not be
    // carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        eng::Log log;
        log.setEchoToStderr(false);
        auto store = PrefsStore::open(path(), log);
        for (const Write& w : burst()) {
            if (const int* i = std::get_if<int>(&w.value)) store->setInt(w.key, *i);
            else if (const float* f = std::get_if<float>(&w.value)) store->setFloat(w.key, *f);
            else store->setString(w.key, std::get<std::string>(w.value));
        }
        // 'k' reports a store backed by the file, 'm' one in memory. If sending fails, _exit
        // leaves without running TearDown, which would delete the folder the parent still needs.
        const char done = store->persistent() ? 'k' : 'm';
        if (write(ready[1], &done, 1) != 1) _exit(3);
        // The store stays open until the signal; leaving this block would destroy it and close the
        // database in good order.
        for (;;) pause();
    }
    // With this end closed, read returns 0 if the child dies before sending; otherwise it would
    // wait for ever.
    close(ready[1]);
    char done = 0;
    const ssize_t n = read(ready[0], &done, 1);
    // The child is killed and reaped before the first check, since a failing ASSERT returns at
    // once and would leave it paused.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_EQ(n, 1);
    ASSERT_EQ(done, 'k') << "the child's store was not backed by the file";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Looked at before open(), because a new connection can fold the journal into the main file
    // and remove it on closing.
    EXPECT_GT(fs::file_size(path() + "-wal"), 0u) << "the writes should still be in the journal, never folded in";

    std::map<std::string, std::variant<int, float, std::string>> expected;
    // Later writes overwrite earlier ones in the map, leaving the last value of each of the 40
    // keys.
    for (const Write& w : burst()) expected[w.key] = w.value;
    auto store = open();
    EXPECT_EQ(store->size(), expected.size());
    // burst produces none of the fallbacks INT_MIN, -1.0f and "?", so a lost or wrongly typed
    // entry cannot pass.
    for (const auto& [key, value] : expected) {
        if (const int* i = std::get_if<int>(&value)) EXPECT_EQ(store->getInt(key, INT_MIN), *i) << key;
        else if (const float* f = std::get_if<float>(&value)) EXPECT_EQ(store->getFloat(key, -1.0f), *f) << key;
        else EXPECT_EQ(store->getString(key, "?"), std::get<std::string>(value)) << key;
    }
    EXPECT_EQ(log_.count(LogLevel::Error) + log_.count(LogLevel::Warning), 0);
}

}  // namespace
