/*
 * Checks the log's two outputs: the bounded list of lines in memory and the file on disk. Tests
 * that use a file write it inside an inner block, so that the log is destroyed and its last counts
 * are written before the file is read back. A message that repeats is counted in the file instead
 * of written each time, and a file that reaches its limit is moved aside. A temporary folder per
 * test holds the files and is removed afterwards.
 */
#include "engine/core/log.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

// Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
// comparison.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct LogFolder {
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tarvolt-log-" + std::to_string(getpid()));
    LogFolder() { std::filesystem::create_directories(dir); }
    ~LogFolder() { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST(Log, MemorySinkCountsByLevelAndText) {
    eng::Log log;
    log.setEchoToStderr(false);
    log.info("scene loaded");
    log.error("Coin: missing tag");
    log.error("Coin: missing tag again");
    log.error("Coin: missing tag");
    EXPECT_EQ(log.count(eng::LogLevel::Error, "missing tag"), 3) << "the sink keeps repeats";
    EXPECT_EQ(log.count(eng::LogLevel::Info), 1);
    EXPECT_TRUE(log.contains("scene loaded"));
}

TEST(Log, AnErrorEveryFrameIsCountedNotRepeated) {
    LogFolder folder;
    const auto path = folder.dir / "game.log";
    {
        eng::Log log;
        log.setEchoToStderr(false);
        log.openFile(path.string());
        // Two messages alternate, so comparing a line with just the one before it would never find
        // a repeat. The log has to count each message separately.
        for (int frame = 0; frame < 200000; ++frame) {
            log.error("Coin: missing tag");
            log.warning("Camera: no target");
        }
        log.info("level finished");
        EXPECT_LE(log.lines().size(), eng::Log::kMemoryLines) << "memory stays bounded";
        EXPECT_EQ(log.lines().back(), "info: level finished");
    }
    std::istringstream text(readFile(path));
    std::vector<std::string> lines;
    for (std::string l; std::getline(text, l);) lines.push_back(l);
    EXPECT_LT(lines.size(), 20u);
    EXPECT_EQ(lines[0], "error: Coin: missing tag");
    EXPECT_EQ(lines[1], "warning: Camera: no target");
    const std::string all = readFile(path);
    EXPECT_NE(all.find("error: Coin: missing tag … repeated 1,000 times\n"), std::string::npos) << all;
    // Of 200,000 errors the first is written in full, which leaves 199,999 repeats to report when
    // the log closes.
    EXPECT_NE(all.find("error: Coin: missing tag … repeated 199,999 times\n"), std::string::npos) << "the last count at close";
    EXPECT_NE(all.find("info: level finished\n"), std::string::npos);
}

TEST(Log, TheFileMovesAsideAtItsLimit) {
    LogFolder folder;
    const auto path = folder.dir / "game.log";
    {
        eng::Log log;
        log.setEchoToStderr(false);
        log.openFile(path.string(), 4096);
        for (int i = 0; i < 1000; ++i) log.info("line " + std::to_string(i));
    }
    const std::string current = readFile(path), older = readFile(folder.dir / "game.log.1");
    // The file may run past the limit by the line that reaches it, and 64 bytes leave ample room
    // for that.
    EXPECT_LE(current.size(), 4096u + 64u);
    EXPECT_GE(older.size(), 4096u);
    EXPECT_NE(current.find("info: line 999\n"), std::string::npos);
    EXPECT_EQ(older.find("info: line 0\n"), std::string::npos) << "only one older file is kept";
}

TEST(Log, GroupedCount) {
    // The values sit around the places where a comma first appears, with no leading comma at 999
    // and two commas at 1,234,567.
    const std::pair<uint64_t, const char*> cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {199999, "199,999"}, {1234567, "1,234,567"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(eng::groupedCount(n), text);
}
