// The saved store when the file cannot take its writes: read-only, full, locked by another process;
// and batches, which reach the file whole or not at all.
#include <grp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"
#include "tests/engine/platform/full_disk_vfs.h"
#include "tests/engine/platform/prefs_store_fixture.h"

namespace {

using eng::LogLevel;
using namespace prefstest;

// Serves as both the user id and the group id when a child gives up root.
constexpr uid_t kNobody = 65534;

// The user a child runs as: root passes every permission check, so the tests drop to nobody there.
uid_t plainUser() { return geteuid() == 0 ? kNobody : geteuid(); }

// What a child process reported: its key=value lines, and its store's log lines.
struct ChildReport {
    // Filled from lines of the form key=value, split at the first '='. The tests read it with
    // at(), which throws on a key the child did not report.
    std::map<std::string, std::string> values;
    // Log lines without their "log=" mark, in the order the child sent them.
    std::vector<std::string> log;
    // Counts the lines that begin with `level` and hold `needle` anywhere. An empty needle is
    // found in every line, so count("error", "") gives the number of all error lines.
    int count(std::string_view level, std::string_view needle) const {
        int n = 0;
        for (const auto& line : log) n += line.starts_with(level) && line.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
};

// Runs `body` in a child process as plainUser(), so that file permissions hold for it, and hands back
// the lines it returned. Nothing when the child cannot change its user.
std::optional<ChildReport> runAsPlainUser(const std::function<std::string()>& body) {
    // The child writes its text to out[1] and the parent reads it from out[0]. After the fork the
    // two share no memory, so the pipe is the only way back for what `body` found.
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(out[0]);
        // The order matters: groups go first and the user last, since a process that has given up
        // root may no longer change its groups. Real, effective and saved ids are all set, so the
        // child cannot switch back to root.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                               setresuid(kNobody, kNobody, kNobody) != 0))
            _exit(77);
        // Runs with the lowered rights. The child leaves through _exit, so the destructors, exit
        // handlers and buffered output it inherited from the test process are not run a second
        // time.
        const std::string text = body();
        const bool sent = write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(sent ? 0 : 3);
    }
    // The parent must let go of its own copy of the write end, or the read below would wait for an
    // end of file that cannot come.
    close(out[1]);
    std::string text;
    char buf[4096];
    // Reads to the end before waiting for the child. The other way round, a child with more text
    // than the pipe holds would block in write while the parent blocked in waitpid.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Exit codes 77 (user not changed) and 3 (text not sent whole) and death by a signal all give
    // no report.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    ChildReport report;
    std::size_t start = 0;
    // Takes only lines closed by a newline; text after the last one is dropped, so `body` must end
    // each line with "\n".
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        // Tested before the split at '=', so a log line stays whole even if it holds an '=' of its
        // own; substr(4) cuts off "log=".
        if (line.starts_with("log=")) report.log.push_back(line.substr(4));
        else if (const auto eq = line.find('='); eq != std::string::npos)
            report.values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return report;
}

// Reads one int straight from the file, as another process would see it now.
std::optional<int> rawInt(const std::string& path, const std::string& key) {
    // Uses a connection of its own, so it sees what has been committed and not what a store still
    // holds in memory or in an open transaction. Gives nothing if the file cannot be opened or has
    // no row for the key.
    sqlite3* db = nullptr;
    std::optional<int> value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    // Called after a failed open too, because SQLite can hand out a handle even then and it has to
    // be released.
    sqlite3_close(db);
    return value;
}

// Says what the plain user may write. The folder counts as much as the file, since SQLite puts its
// journal files beside the database.
struct ReadOnlyCase {
    const char* name;
    bool folderWritable;
    bool fileWritable;
};
// GoogleTest finds this by argument lookup and shows the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class PrefsStoreReadOnlyTest : public PrefsStoreTest, public ::testing::WithParamInterface<ReadOnlyCase> {
protected:
    // Runs after a skip or a failed ASSERT as well, when the test body has not come to its own
    // chmod calls.
    void TearDown() override {
        // Writable again, so the folder can be cleaned up by a user who is not root.
        ::chmod((dir_ + "/data").c_str(), 0755);
        ::chmod(path().c_str(), 0644);
        PrefsStoreTest::TearDown();
    }
};

// The parent writes a store and takes rights away, a child under the plain user opens it and
// reports, then the parent gives the rights back and compares the file byte for byte.
TEST_P(PrefsStoreReadOnlyTest, IsReadForTheRunAndKeepsNothingNew) {
    const ReadOnlyCase c = GetParam();
    {
        auto store = open();
        store->setInt("PlayerCash", 250);
        store->setInt("Level_0Stars_", 3);
        store->setString("ReverseCamMode", "OFF");
    }
    const std::string data = dir_ + "/data";
    const std::string original = readBytes(path());
    // With no -wal file left, the main file holds all the saved values, so comparing its bytes
    // alone is enough.
    ASSERT_FALSE(fs::exists(path() + "-wal")) << "a closed store leaves its file alone";
    const uid_t owner = geteuid();
    // The child may be another user and needs to pass through this folder to reach the data
    // inside.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    // A group of -1 leaves the group as it is. When the tests do not run as root, plainUser() is
    // the current user, both chown calls keep the owner, and the modes alone make the difference.
    ASSERT_EQ(::chown(data.c_str(), c.folderWritable ? plainUser() : owner, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(data.c_str(), c.folderWritable ? 0755 : 0555), 0);
    ASSERT_EQ(::chown(path().c_str(), c.fileWritable ? plainUser() : owner, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(path().c_str(), c.fileWritable ? 0644 : 0444), 0);

    const std::string where = path();
    const auto report = runAsPlainUser([&where] {
        // The log belongs to the child, so its lines have to travel back as text along with the
        // values.
        eng::Log log;
        log.setEchoToStderr(false);
        std::string out;
        {
            auto store = eng::PrefsStore::open(where, log);
            // A bool becomes "1" or "0" here, which is what the parent compares with.
            out += "persistent=" + std::to_string(store->persistent()) + "\n";
            out += "readOnly=" + std::to_string(store->readOnly()) + "\n";
            out += "cash=" + std::to_string(store->getInt("PlayerCash")) + "\n";
            out += "stars=" + std::to_string(store->getInt("Level_0Stars_")) + "\n";
            out += "camera=" + store->getString("ReverseCamMode") + "\n";
            store->setInt("PlayerCash", 900);
            store->flush();
            out += "cashAfterWrite=" + std::to_string(store->getInt("PlayerCash")) + "\n";
        }
        // Read after the store's scope has ended, so the line it logs on closing is among them.
        for (const auto& line : log.lines()) out += "log=" + line + "\n";
        return out;
    });
    if (!report) GTEST_SKIP() << "cannot run a child process as an unprivileged user here";
    ::chmod(data.c_str(), 0755);
    ::chmod(path().c_str(), 0644);
    ::chown(data.c_str(), owner, static_cast<gid_t>(-1));
    ::chown(path().c_str(), owner, static_cast<gid_t>(-1));

    EXPECT_EQ(report->values.at("readOnly"), "1");
    EXPECT_EQ(report->values.at("persistent"), "0");
    EXPECT_EQ(report->values.at("cash"), "250") << "the player keeps their progress for the run";
    EXPECT_EQ(report->values.at("stars"), "3");
    EXPECT_EQ(report->values.at("camera"), "OFF");
    EXPECT_EQ(report->values.at("cashAfterWrite"), "900") << "a change serves the rest of the run";
    EXPECT_EQ(report->count("error", ""), 1) << "one line at open";
    EXPECT_EQ(report->count("error", "nothing new will be kept"), 1);
    EXPECT_EQ(report->count("error", where), 1);
    EXPECT_EQ(report->count("warning", "1 changed value of this run not kept (\"PlayerCash\")"), 1)
        << "the closing line says what was not written";

    EXPECT_EQ(readBytes(path()), original) << "the file is as it was";
    EXPECT_TRUE(asideFiles().empty()) << "a store that cannot be written is no reason to move it aside";
    auto store = open();
    EXPECT_EQ(store->getInt("PlayerCash"), 250);
    EXPECT_EQ(store->getInt("Level_0Stars_"), 3);
}

INSTANTIATE_TEST_SUITE_P(PrefsStore, PrefsStoreReadOnlyTest,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", true, false},
                                           ReadOnlyCase{"ReadOnlyFolder", false, true},
                                           ReadOnlyCase{"ReadOnlyFileAndFolder", false, false}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) {
                             // GoogleTest allows no spaces in a parameter's name, hence the joined
                             // words of these cases.
                             return std::string(info.param.name);
                         });

// Files may grow no further while it lives: the nearest thing to a full disk that root cannot pass.
class DiskFull {
public:
    // Writing past the limit raises SIGXFSZ, which ends the process by default. It is ignored
    // before the limit is set, so such a write fails with an error instead. Only the soft limit is
    // lowered, which lets the destructor raise it again without special rights.
    explicit DiskFull(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit file sizes");
    }
    // Undone in reverse: the limit is lifted while the signal is still ignored.
    ~DiskFull() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    // A copy would put the old limit back while the first object still relied on the lower one.
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

// Each pass saves 100, then changes two values under the limit. Either a later write succeeds and
// takes the waiting ones along, or the store is closed while the limit still holds.
TEST_F(PrefsStoreTest, AFullDiskKeepsValuesForTheRunAndSavesThemWhenSpaceComesBack) {
    for (const bool spaceComesBack : {true, false}) {
        SCOPED_TRACE(spaceComesBack ? "space comes back" : "full to the end");
        fs::remove_all(dir_ + "/data");
        log_.clear();
        auto store = open();
        store->setInt("PlayerCash", 100);
        {
            // The limit is the size the write-ahead log has right now, so the next write that
            // would make it longer fails, while what it already holds can still be read.
            DiskFull full(fs::file_size(path() + "-wal"));
            store->setInt("PlayerCash", 350);
            store->setInt("Level_0Stars_", 3);
            EXPECT_EQ(store->getInt("PlayerCash"), 350);
            EXPECT_EQ(store->getInt("Level_0Stars_"), 3);
            // Two keys wait, PlayerCash and Level_0Stars_, yet the two failed writes log one error
            // between them.
            EXPECT_EQ(store->unsavedCount(), 2u);
            EXPECT_EQ(log_.count(LogLevel::Error), 1);
            EXPECT_EQ(log_.count(LogLevel::Error, "nothing new will be kept"), 1);
            // Closed inside the scope of `full`, so the last attempt to save fails as well.
            if (!spaceComesBack) store.reset();
        }
        if (spaceComesBack) {
            // This write goes through and brings the two waiting values with it: 2 + 1 = 3. With
            // the first PlayerCash of 100 that makes the 4 values in the closing line.
            store->setString("GetReward", "true");
            EXPECT_EQ(store->unsavedCount(), 0u);
            EXPECT_EQ(log_.count(LogLevel::Info, "saving works again; 3 waiting values written"), 1);
            store.reset();
            EXPECT_EQ(log_.count(LogLevel::Info, "every change of this run is saved (4 values written)"), 1);
        } else {
            EXPECT_EQ(log_.count(LogLevel::Error, "2 changed values of this run not saved (\"Level_0Stars_\", "
                                                  "\"PlayerCash\""),
                      1);
            EXPECT_EQ(log_.count(LogLevel::Error, "1 value written"), 1);
        }
        auto reopened = open();
        // Without space the file still has the 100 saved before the limit; the 350 was lost with
        // the run.
        EXPECT_EQ(reopened->getInt("PlayerCash"), spaceComesBack ? 350 : 100);
        EXPECT_EQ(reopened->getInt("Level_0Stars_"), spaceComesBack ? 3 : 0);
        EXPECT_EQ(reopened->getString("GetReward"), spaceComesBack ? "true" : "");
    }
}

// A disk already full when the game starts: the store cannot make its journal or shared memory,
// yet the player's progress is there to be read. It is read, served for the run and left as it was.
TEST_F(PrefsStoreTest, AFullDiskAtStartReadsTheStoreAndKeepsNothingNew) {
    const struct {
        const char* name;
        FullDiskVfs::Faults faults;
    } cases[] = {
        {"the shared memory cannot grow", {.noSharedMemory = true}},
        {"no file can be made", {.noNewFiles = true}},
        {"nothing can be made or written", {.noNewFiles = true, .noWrites = true, .noSharedMemory = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ + "/data");
        {
            // Written and closed before any fault is in force, so the file is complete when the
            // faulty run opens it.
            auto store = open();
            store->setInt("PlayerCash", 250);
            store->setInt("Level_0Stars_", 3);
            store->setString("purchaseable_Category_0ItemNo_1", "Purchased");
        }
        const std::string original = readBytes(path());
        // Drops the lines of the healthy run, so the counts below are for the faulty one alone.
        log_.clear();
        {
            // Declared before the store and therefore destroyed after it: the store also closes
            // under the faults.
            FullDiskVfs full(c.faults);
            auto store = open();
            EXPECT_TRUE(store->readOnly());
            EXPECT_FALSE(store->persistent());
            EXPECT_EQ(store->getInt("PlayerCash"), 250) << "the player's progress is shown";
            EXPECT_EQ(store->getInt("Level_0Stars_"), 3);
            EXPECT_EQ(store->getString("purchaseable_Category_0ItemNo_1"), "Purchased");
            store->setInt("PlayerCash", 400);
            EXPECT_EQ(store->getInt("PlayerCash"), 400) << "a change serves the rest of the run";
            EXPECT_EQ(log_.count(LogLevel::Error), 1) << "said once";
            EXPECT_EQ(log_.count(LogLevel::Error, "nothing new will be kept"), 1);
        }
        EXPECT_EQ(readBytes(path()), original);
        EXPECT_TRUE(asideFiles().empty()) << "a full disk is no reason to move the store aside";
        auto reopened = open();
        EXPECT_EQ(reopened->getInt("PlayerCash"), 250);
        EXPECT_EQ(reopened->getInt("Level_0Stars_"), 3);
    }
}

// A run that must leave the store as it is (a replay) reads it and writes nothing, not even a journal.
TEST_F(PrefsStoreTest, AStoreOpenedReadOnlyServesItsValuesAndLeavesTheFolderAlone) {
    fs::create_directories(dir_ + "/data");
    makeStore(path());
    const std::string original = readBytes(path());
    {
        auto store = eng::PrefsStore::openReadOnly(path(), log_);
        EXPECT_TRUE(store->readOnly());
        EXPECT_EQ(store->getInt("PlayerCash"), 5);
        store->setInt("PlayerCash", 65535);
        // Asks for a save outright, to show that even this leaves the file alone.
        store->flush();
        EXPECT_EQ(store->getInt("PlayerCash"), 65535);
    }
    EXPECT_EQ(readBytes(path()), original);
    EXPECT_FALSE(fs::exists(path() + "-wal"));
    EXPECT_FALSE(fs::exists(path() + "-shm"));
    EXPECT_EQ(log_.count(LogLevel::Error), 0);
    // A changed value is dropped here without a warning, unlike in the read-only file test, where
    // the store could not save though it was asked to.
    EXPECT_EQ(log_.count(LogLevel::Warning), 0);

    const std::string missing = dir_ + "/none/prefs.sqlite";
    EXPECT_EQ(eng::PrefsStore::openReadOnly(missing, log_)->size(), 0u);
    EXPECT_FALSE(fs::exists(dir_ + "/none")) << "nothing is created for a missing store";

    // Text without SQLite's header. The store comes up empty with one warning, and the file keeps
    // both its place and its bytes.
    writeBytes(path(), "not a database at all, but the player's file all the same");
    log_.clear();
    EXPECT_EQ(eng::PrefsStore::openReadOnly(path(), log_)->size(), 0u);
    EXPECT_EQ(log_.count(LogLevel::Warning, "cannot be read"), 1);
    EXPECT_TRUE(asideFiles().empty()) << "a file it cannot read is left where it is";
    EXPECT_EQ(readBytes(path()), "not a database at all, but the player's file all the same");
}

TEST_F(PrefsStoreTest, ALockHeldByAnotherProcessMakesOneWriteWaitAndNoMore) {
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "lock released" : "lock held to the end");
        fs::remove_all(dir_ + "/data");
        log_.clear();
        fs::create_directories(dir_ + "/data");
        makeStore(path());
        // A second connection in this same process plays the other process. Its exclusive
        // transaction keeps writers out until COMMIT or ROLLBACK, and its own row decides at the
        // end which of the two took place.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('other', 'int', 1);", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);

        auto store = open();
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(store->getInt("PlayerCash"), 5) << "the lock does not keep the store from being read";
        // Twenty different keys, k0 to k19. The first write waits for the lock and gives up; the
        // other 19 join the unsaved values without waiting, so a locked file does not stall the
        // run at each change.
        for (int i = 0; i < 20; ++i) store->setInt("k" + std::to_string(i), i);
        EXPECT_EQ(store->lockWaits(), 1) << "only the first write waits for the lock";
        EXPECT_EQ(store->unsavedCount(), 20u);
        EXPECT_EQ(store->getInt("k19"), 19);
        EXPECT_EQ(log_.count(LogLevel::Error), 1);
        EXPECT_EQ(log_.count(LogLevel::Error, "locked by another process"), 1);

        if (released) {
            ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            // The first write after the release saves the 20 waiting values and its own, 21 in
            // all, and the count of waits stays at 1.
            store->setInt("after", 1);
            EXPECT_EQ(store->unsavedCount(), 0u);
            EXPECT_EQ(store->lockWaits(), 1);
            EXPECT_EQ(log_.count(LogLevel::Info, "saving works again; 21 waiting values written"), 1);
            store.reset();
            EXPECT_EQ(log_.count(LogLevel::Info, "every change of this run is saved (21 values written)"), 1);
        } else {
            // Closed before the ROLLBACK, so the lock still stands during the store's last attempt
            // to save.
            store.reset();
            EXPECT_EQ(log_.count(LogLevel::Error, "20 changed values of this run not saved"), 1);
            ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(other);
        auto reopened = open();
        EXPECT_EQ(reopened->getInt("PlayerCash"), 5);
        EXPECT_EQ(reopened->hasKey("k0"), released);
        EXPECT_EQ(reopened->getInt("k19"), released ? 19 : 0);
        EXPECT_EQ(reopened->hasKey("other"), released) << "the other process's write is kept beside ours";
    }
}

TEST_F(PrefsStoreTest, ABatchReachesTheFileWholeWhenItEnds) {
    auto store = open();
    store->setInt("MaxClearedLevelNo", 0);
    store->setInt("Level_0Stars_", 1);
    int fileWrites = 0;
    // Set after the two starting values are saved, so it counts only what the batch causes.
    store->setWriteHook([&fileWrites] { ++fileWrites; });
    {
        eng::PrefsStore::Batch result(*store);
        store->setInt("MaxClearedLevelNo", 1);
        store->setInt("Level_0Stars_", 1);
        // Reads its own unsaved write: the value goes from 1 to 2 here and to 3 in the inner
        // batch.
        store->setInt("Level_0Stars_", store->getInt("Level_0Stars_") + 1);
        {
            eng::PrefsStore::Batch inner(*store);
            store->setInt("Level_0Stars_", store->getInt("Level_0Stars_") + 1);
        }
        EXPECT_EQ(store->getInt("MaxClearedLevelNo"), 1) << "reads see a batch's writes at once";
        EXPECT_EQ(store->getInt("Level_0Stars_"), 3);
        EXPECT_EQ(fileWrites, 0) << "an inner batch does not commit";
        // A separate connection still finds the old 0 and 1, so nothing has been committed yet.
        EXPECT_EQ(rawInt(path(), "MaxClearedLevelNo"), 0);
        EXPECT_EQ(rawInt(path(), "Level_0Stars_"), 1);
    }
    // Four setInt calls in the outer batch and its inner one touched two keys, and each key
    // reaches the file once, with its last value.
    EXPECT_EQ(fileWrites, 3) << "two rows and one commit";
    EXPECT_EQ(rawInt(path(), "MaxClearedLevelNo"), 1);
    EXPECT_EQ(rawInt(path(), "Level_0Stars_"), 3);
}

TEST_F(PrefsStoreTest, ABatchLeftByAnExceptionTakesItsWritesBack) {
    auto store = open();
    store->setInt("MaxClearedLevelNo", 0);
    store->setInt("Level_0Stars_", 1);
    // The try block encloses the batch, so the throw destroys `result` while the stack unwinds.
    // That way out undoes the writes, where a normal end of scope commits them.
    try {
        eng::PrefsStore::Batch result(*store);
        store->setInt("MaxClearedLevelNo", 1);
        store->setInt("Level_0Stars_", 3);
        store->setString("Fresh", "x");
        throw std::runtime_error("content error in the middle of a result");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(store->getInt("MaxClearedLevelNo"), 0);
    EXPECT_EQ(store->getInt("Level_0Stars_"), 1);
    // The key did not exist before the batch, so undoing it means removing it and not leaving an
    // empty string.
    EXPECT_FALSE(store->hasKey("Fresh"));
    EXPECT_EQ(store->unsavedCount(), 0u);
    store.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("MaxClearedLevelNo"), 0);
    EXPECT_EQ(reopened->getInt("Level_0Stars_"), 1);
    EXPECT_EQ(reopened->size(), 2u);
}

// Repeats the same batch in a child that is killed one write later each time, until a child gets
// through unharmed. What the file then holds must be all old or all new.
TEST_F(PrefsStoreTest, ABatchIsAllOrNothingWhenTheProcessIsKilledAfterAnyWrite) {
    const std::map<std::string, int> before = {{"a", 1}, {"b", 1}, {"c", 1}};
    const std::map<std::string, int> after = {{"a", 2}, {"b", 2}, {"c", 2}};
    // Opens the store afresh, as the next start of the game would, including whatever the killed
    // child left beside the file.
    auto kept = [&] {
        auto store = open();
        std::map<std::string, int> m;
        for (const auto& [key, value] : before) m[key] = store->getInt(key);
        return m;
    };
    bool sawBefore = false, sawAfter = false;
    // Counting as in the batch test above, three rows and one commit make four hook calls. Kills
    // at 1 to 3 then leave the old values, a kill at 4 the new ones, and with killAt at 5 the
    // child exits by itself and the loop ends.
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE("killed after write " + std::to_string(killAt));
        // Stops the loop if the child keeps being killed, for instance because the batch makes
        // more writes than expected.
        ASSERT_LT(killAt, 10);
        fs::remove_all(dir_ + "/data");
        {
            // The scope closes this store before the fork, since an SQLite connection must not be
            // carried into a child process. The child opens its own.
            auto store = open();
            for (const auto& [key, value] : before) store->setInt(key, value);
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::Log log;
            log.setEchoToStderr(false);
            auto store = eng::PrefsStore::open(path(), log);
            int writes = 0;
            store->setWriteHook([&writes, killAt] {
                // SIGKILL cannot be caught, so no destructor or last save gets a chance to tidy
                // up.
                if (++writes == killAt) raise(SIGKILL);
            });
            {
                eng::PrefsStore::Batch batch(*store);
                for (const auto& [key, value] : after) store->setInt(key, value);
            }
            // Skips the store's destructor, so the batch has to be in the file by the end of its
            // own scope.
            _exit(0);
        }
        int status = 0;
        // The child must be gone before the file is read, or the check could meet a batch still
        // being written.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const auto now = kept();
        // A normal exit means there were fewer than killAt writes: every kill point has been
        // tried.
        if (WIFEXITED(status)) {
            EXPECT_EQ(now, after);
            break;
        }
        // Any other signal, or a failed exit of another kind, is a crash of the child and not the
        // planned kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_TRUE(now == before || now == after) << "a part of the batch was kept";
        sawBefore |= now == before;
        sawAfter |= now == after;
    }
    // Both outcomes must have turned up, which shows that the kills fell on either side of the
    // commit.
    EXPECT_TRUE(sawBefore);
    EXPECT_TRUE(sawAfter);
}

}  // namespace
