// The real executable started on a data folder where a FIFO stands in place of one of its files:
// the log, the store or one of the store's journals. Nothing reads or writes a FIFO (which would
// hold the start for ever); each is named in one line, a store's journal is set aside without the
// store, and the run ends as usual.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/level/temp_dir.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kGame = "./tarvolt";  // the tests run in the build folder

struct GameRun {
    int status = -1;  // -1: killed after it outlived its bound
    std::string errors;
};

GameRun runGame(const fs::path& dataDir, const fs::path& errors) {
    std::vector<std::string> args = {kGame, "--headless", "--frames", "30", "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    GameRun r;
    if (posix_spawn(&pid, kGame, &files, nullptr, argv.data(), environ) != 0) return r;
    posix_spawn_file_actions_destroy(&files);
    const auto end = Clock::now() + std::chrono::seconds(20);  // a hang, not a slow start
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.status = status;
    std::ifstream in(errors);
    std::stringstream s;
    s << in.rdbuf();
    r.errors = s.str();
    return r;
}

TEST(DataFolderFiles, AFifoInPlaceOfAFileNeitherStallsTheStartNorCostsTheStore) {
    ASSERT_TRUE(fs::exists(kGame)) << "build the tarvolt target first";
    struct Case {
        const char* file;
        const char* says;       // in the run's error output
        bool storeKept;         // the store file of the run before is still the store
    };
    const Case cases[] = {
        {"tarvolt.log", "tarvolt.log is not a regular file (a FIFO)", true},
        {"prefs.sqlite", "prefs.sqlite is unusable (not a regular file (a FIFO)); moved it to", false},
        {"prefs.sqlite-journal", "prefs.sqlite-journal is not a regular file (a FIFO); moved it to", true},
        {"prefs.sqlite-wal", "prefs.sqlite-wal is not a regular file (a FIFO); moved it to", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        const fs::path data = dir.path() / "data";
        ASSERT_EQ(runGame(data, dir.path() / "first.txt").status, 0);  // a store and a log to start from
        ASSERT_TRUE(fs::exists(data / "prefs.sqlite"));
        fs::remove(data / c.file);
        ASSERT_EQ(mkfifo((data / c.file).c_str(), 0600), 0);

        const GameRun r = runGame(data, dir.path() / "errors.txt");
        if (r.status == -1) {
            for (int i = 0; i < 4; ++i)  // let a stuck reader go before the folder is removed
                if (const int fd = ::open((data / c.file).c_str(), O_RDWR | O_NONBLOCK); fd >= 0) ::close(fd);
        }
        ASSERT_NE(r.status, -1) << "the start waited on the FIFO";
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.errors;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
        bool setAside = false;
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().starts_with("prefs.sqlite.corrupt-")) setAside = true;
        EXPECT_EQ(setAside, !c.storeKept);
    }
}

}  // namespace
}  // namespace gametest
