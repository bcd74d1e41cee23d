// The real executable quits on time while its remote switches are fetched from a server that
// trickles its reply a byte at a time, far slower than any deadline: the last frame, or a signal,
// ends the process at once; the fetch is abandoned, not waited for.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/platform/hostile_server.h"
#include "tests/game/level/temp_dir.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kGame = "./tarvolt";  // the tests run in the build folder

// The game's data with its own remote settings: every folder of the source tree's assets linked,
// and remote/remote_config.json pointing at `url` with a deadline no test waits for.
fs::path assetsFetchingFrom(const fs::path& root, const std::string& url) {
    const fs::path assets = root / "assets";
    fs::create_directories(assets / "remote");
    for (const auto& entry : fs::directory_iterator(TARVOLT_SOURCE_DIR "/assets"))
        if (entry.path().filename() != "remote") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    std::ofstream(assets / "remote" / "remote_config.json")
        << R"({"url": ")" << url << R"(", "minimumFetchIntervalSeconds": 3600, "timeoutSeconds": 120})";
    return assets;
}

pid_t spawnGame(std::vector<std::string> args) {
    args.insert(args.begin(), kGame);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, kGame, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

// The process's exit status, or -1 after killing it when it outlives `limit` (a hang).
int waitAtMost(pid_t pid, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
    return status;
}

TEST(RemoteQuit, TheGameEndsOnTimeWhileAFetchTrickles) {
    ASSERT_TRUE(fs::exists(kGame)) << "build the tarvolt target first";
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "the last frame");
        hostile::Server server([](hostile::Peer& p) {
            p.send("HTTP/1.1 200 OK\r\n");
            p.trickle("X-Slow: " + std::string(6000, 'a'), 10ms, 60s);  // a minute, unless the client hangs up
        });
        TempDir dir;
        const fs::path assets = assetsFetchingFrom(dir.path(), server.url());
        // By the signal: a run that would go on for hours, stopped once the request is in. By the
        // last frame: a run of a few seconds of frames, long after the request went out.
        const pid_t pid = spawnGame({"--headless", "--scene", "0", "--frames", bySignal ? "100000000" : "300", "--quiet",
                                     "--assets", assets.string(), "--data-dir", (dir.path() / "data").string()});
        ASSERT_GT(pid, 0);
        const auto asked = Clock::now() + 20s;
        while (server.requests() == 0 && Clock::now() < asked) std::this_thread::sleep_for(2ms);
        ASSERT_EQ(server.requests(), 1) << "the game never asked for its switches";
        const auto from = Clock::now();
        if (bySignal) {
            ASSERT_EQ(kill(pid, SIGTERM), 0);
        }
        const int status = waitAtMost(pid, 10s);
        ASSERT_NE(status, -1) << "the process waited for the fetch";
        EXPECT_LT(Clock::now() - from, 5s);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), bySignal ? 128 + SIGTERM : 0);
    }
}

}  // namespace
}  // namespace gametest
