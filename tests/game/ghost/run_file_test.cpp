// The best-run file: a damaged, cut, foreign or outdated file is ignored with one warning naming
// it and never read past its end; a new run replaces the best only when it finished faster.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ghost/ghost_replay_run.h"
#include "game/ghost/run_file.h"
#include "tests/game/level/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a record the reader accepts: one sample per step, and one split at half the finish step.
// run(400) gives 400 samples, finish step 400 and a split at step 200, and the default level and
// layout match what the tests ask loadRunFile for.
game::RunRecord run(int finishStep, int level = 0, uint64_t layout = 77) {
    game::RunRecord r;
    r.level = level;
    r.layout = layout;
    game::RunSample s;
    for (int i = 0; i < finishStep; ++i) {
        s.position = {0.0f, 1.0f, float(i) * 0.5f};
        s.input.throttle = 1.0f;
        r.add(s);
    }
    r.finishStep = finishStep;
    r.splitSteps = {finishStep / 2};
    return r;
}

// Creates the parent folder first, because an ofstream does not. The stream is a temporary, so the
// file is closed before a test reads it, and opening it truncates, so a shorter case keeps no tail
// of the one before.
void write(const std::filesystem::path& p, const Bytes& b) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Puts a valid checksum back after a deliberate change, so that the check behind it is reached.
void reseal(Bytes& b) {
    // The checksum covers all bytes but the last four, which hold it low byte first. The buffer
    // needs at least four bytes, or the subtraction wraps around.
    const uint32_t c = game::crc32(std::span<const uint8_t>(b).first(b.size() - 4));
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + size_t(i)] = uint8_t(c >> (8 * i));
}

// Low byte first, as the file stores its numbers: 401 is 0x191 and becomes 91 01 00 00.
void set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

struct BadFileCase {
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char* problem;  // in the warning
};

TEST(RunFile, ABadFileIsIgnoredWithOneWarning) {
    // The offsets fit a serialised run with one split: version at 4, level at 6, layout from 10,
    // sample count from 18, finish step from 22, split count from 26, the split at 28 and the
    // payload size from 32. Bytes 0x91 0x01 at 22 thus read as 401, one past the 400 samples.
    // Cases without reseal show the order of the checks: a wrong version is reported although the
    // checksum no longer fits. A change of the format has to be followed here.
    const BadFileCase cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "not a run file"},
        {"not ours", [](Bytes& b) { b.assign({'P', 'K', 3, 4, 0, 0}); }, "not a run file"},
        {"cut in the header", [](Bytes& b) { b.resize(5); }, "truncated"},
        {"cut in the samples", [](Bytes& b) { b.resize(b.size() / 2); }, "checksum mismatch"},
        {"last byte lost", [](Bytes& b) { b.pop_back(); }, "checksum mismatch"},
        {"a flipped bit", [](Bytes& b) { b[b.size() / 2] ^= 0x10; }, "checksum mismatch"},
        {"a newer version", [](Bytes& b) { b[4] = 9; }, "version 9, this game reads 1"},
        {"another level layout", [](Bytes& b) { b[10] ^= 0xFF; reseal(b); }, "another level layout"},
        {"another level", [](Bytes& b) { b[6] = 3; reseal(b); }, "recorded on level 3"},
        {"a sample count past the limit", [](Bytes& b) { b[18] = 0xFF; b[19] = 0xFF; b[20] = 0xFF; reseal(b); }, "out of range"},
        {"more samples than the bytes hold", [](Bytes& b) { b[18] = 0x00; b[19] = 0x40; b[20] = 0x01; b[22] = 0; reseal(b); },
         "sample stream damaged"},
        {"a payload size past the end", [](Bytes& b) { b[33] ^= 0x01; reseal(b); }, "truncated"},
        {"a finish step past the samples", [](Bytes& b) { b[22] = 0x91; b[23] = 0x01; reseal(b); },
         "finish step 401 out of range (the run has 400 samples)"},
        {"a split count past the limit", [](Bytes& b) { b[26] = 0x01; b[27] = 0x04; reseal(b); }, "split count 1025 out of range"},
        {"a split at the smallest int", [](Bytes& b) { set32(b, 28, 0x80000000u); reseal(b); },
         "split 1 at step 2147483648 out of range (0 to 400)"},
        {"a split past the samples", [](Bytes& b) { set32(b, 28, 401); reseal(b); }, "split 1 at step 401 out of range"},
        {"splits out of order", [](Bytes& b) { b[26] = 2; b.insert(b.begin() + 32, {100, 0, 0, 0}); reseal(b); },
         "split 2 at step 100 out of range (200 to 400)"},
    };
    gametest::TempDir dir;
    const std::string path = (dir.path() / "runs" / "level0_car0.run").string();
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh good file, so the one change made by spoil is the only
        // reason to refuse it.
        Bytes bytes = game::serialiseRun(run(400));
        c.spoil(bytes);
        write(path, bytes);
        eng::Log log;
        log.setEchoToStderr(false);
        EXPECT_FALSE(game::loadRunFile(path, 0, 0, 77, log));
        // One warning in total, and one match for each text below, means the same warning holds
        // both the path and the problem.
        EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
        EXPECT_EQ(log.count(eng::LogLevel::Warning, path), 1) << "the warning names the file";
        EXPECT_EQ(log.count(eng::LogLevel::Warning, c.problem), 1) << "and says what is wrong";
    }
}

// The best run of the data folder and a replayed file alike: a FIFO, a device or a huge file in the
// run file's place is refused at once, unread, and never blocks.
TEST(RunFile, WhatIsNoPlainRunFileIsRefusedUnread) {
    struct Case {
        const char* name;
        // A failed ASSERT in here leaves only the lambda, not the test.
        std::function<void(const std::string&)> make;
        const char* problem;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
        {"a link to /dev/zero", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }, "a character device"},
        {"larger than a run can be", [](const std::string& p) {
             // The content is a good run, so only the size can be the reason for the refusal.
             write(p, game::serialiseRun(run(40)));
             std::filesystem::resize_file(p, 2ull << 30);  // sparse: nothing is written
         }, "larger than"},
    };
    gametest::TempDir dir;
    const std::string path = (dir.path() / "runs" / "level0_car0.run").string();
    std::filesystem::create_directories(dir.path() / "runs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the link itself, not its target. Without this mkfifo and symlink would fail on
        // the existing name, and the write of the last case would go through the link into the
        // device.
        std::filesystem::remove(path);
        c.make(path);
        eng::Log log;
        log.setEchoToStderr(false);
        eng::Engine engine(eng::EngineDef{"", "", false});
        game::GhostReplayRun replay(path);
        // The explicit async policy matters: a deferred task would not start, and wait_for would
        // return at once without being ready.
        auto read = std::async(std::launch::async, [&] {
            // Both readers of the path are tried in turn. The replay is not handed this log, so
            // its reason is read from refusal() and the warning count below stays at one.
            const bool kept = game::loadRunFile(path, 0, 0, 77, log).has_value();
            return kept || replay.prepare(engine, 0);
        });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Release a reader stuck on the FIFO before failing, so the test ends.
            for (int i = 0; i < 2; ++i)
                if (const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
            // The thread uses locals of this loop by reference, so it has to end before they go
            // out of scope.
            read.wait();
            ADD_FAILURE() << "reading the run file blocked";
            continue;
        }
        EXPECT_FALSE(read.get());
        EXPECT_EQ(log.count(eng::LogLevel::Warning, path), 1);
        EXPECT_EQ(log.count(eng::LogLevel::Warning, c.problem), 1);
        EXPECT_NE(replay.refusal().find(path), std::string::npos) << replay.refusal();
        EXPECT_NE(replay.refusal().find(c.problem), std::string::npos) << replay.refusal();
    }
}

// A FIFO where the new best run's temporary goes: the write neither waits on it nor fails.
TEST(RunFile, AFifoInPlaceOfTheTemporaryDoesNotHoldTheWrite) {
    gametest::TempDir dir;
    const std::string path = (dir.path() / "level0_car0.run").string();
    ASSERT_EQ(mkfifo((path + ".tmp").c_str(), 0600), 0);
    eng::Log log;
    log.setEchoToStderr(false);
    // Opening a FIFO for writing normally waits for a reader. Running the save on its own thread
    // turns such a wait into a failure after five seconds instead of a hung test.
    auto saved = std::async(std::launch::async, [&] { return game::saveRunFile(path, run(40), log); });
    if (saved.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        const int fd = ::open((path + ".tmp").c_str(), O_RDONLY | O_NONBLOCK);  // let the writer go
        saved.wait();
        // Closed only after the writer has ended, since writing to a FIFO with no reader raises
        // SIGPIPE.
        if (fd >= 0) ::close(fd);
        FAIL() << "the write waited on the FIFO";
    }
    EXPECT_TRUE(saved.get());
    // Loading the run back shows that the bytes reached the real path and did not vanish into the
    // FIFO.
    EXPECT_TRUE(game::loadRunFile(path, 0, 0, 77, log));
}

TEST(RunFile, NoFileIsNoBestYetAndSaysNothing) {
    gametest::TempDir dir;
    eng::Log log;
    log.setEchoToStderr(false);
    // A missing file is the normal state before the first finish, so unlike a damaged one it logs
    // nothing.
    EXPECT_FALSE(game::loadRunFile((dir.path() / "absent.run").string(), 0, 0, 77, log));
    EXPECT_TRUE(log.lines().empty());
}

// Fewer finish steps means faster, and the comparison is strict: 850 replaces 900, but a second
// 900 does not.
TEST(RunFile, TheBestIsReplacedOnlyByAFasterRun) {
    struct Case {
        const char* name;
        int stored;    // finish steps of the stored best; 0 none, -1 a damaged file
        int newRun;
        bool replaced;
    };
    const Case cases[] = {
        {"no best yet", 0, 900, true},     {"faster", 900, 850, true},         {"slower", 900, 950, false},
        {"a tie keeps the first", 900, 900, false}, {"the stored one is damaged", -1, 990, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gametest::TempDir dir;
        const std::string path = game::bestRunPath(dir.path().string(), 0, 0);
        if (c.stored > 0) write(path, game::serialiseRun(run(c.stored)));
        // The right first bytes but cut off in the header, so the stored best cannot be read and
        // even a run of 990 steps takes its place.
        if (c.stored < 0) write(path, {'T', 'V', 'R', 'N', 1, 0, 0});
        eng::Log log;
        log.setEchoToStderr(false);
        EXPECT_EQ(game::keepIfFaster(path, run(c.newRun), 77, log), c.replaced);
        const auto kept = game::loadRunFile(path, 0, 0, 77, log);
        ASSERT_TRUE(kept);
        // The rows with 0 or -1 stored all expect a replacement, so those markers are never
        // compared as finish steps.
        EXPECT_EQ(kept->finishStep, c.replaced ? c.newRun : c.stored);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << "the temporary file is renamed into place";
    }
}

}  // namespace
