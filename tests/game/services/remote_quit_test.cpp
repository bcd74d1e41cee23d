// The real executable quits on time while its remote switches are fetched from a server that
// trickles its reply a byte at a time, far slower than any deadline: the last frame, or a signal,
// ends the process at once; the fetch is abandoned, not waited for.
#include <fcntl.h>
#include <poll.h>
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

// The game with its standard output on a pipe (`out`), so the test sees when the summary line,
// written after the last frame, arrives.
pid_t spawnGame(std::vector<std::string> args, int& out) {
    args.insert(args.begin(), kGame);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&files, fds[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, kGame, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(fds[1]);
    out = fds[0];
    return rc == 0 ? pid : -1;
}

// Waits until the game writes its summary line; false when it does not within `limit`.
bool summaryWritten(int out, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        pollfd p{out, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
            char buf[256];
            return read(out, buf, sizeof buf) > 0;
        }
    }
    return false;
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

struct Ended {
    int requestsByThen = 0;  // the server's requests when the game's last frame or the signal came
    int status = -1;
    Clock::duration after{};  // from that moment to the process's end
};

// A run of the game fetching from `server`, ended by its last frame (`frames`) or, with frames 0,
// by SIGTERM once the request is in.
Ended runAgainst(const hostile::Server& server, const fs::path& root, long long frames) {
    const fs::path assets = assetsFetchingFrom(root, server.url());
    int out = -1;
    const pid_t pid = spawnGame({"--headless", "--scene", "0", "--frames", std::to_string(frames > 0 ? frames : 100000000), "--quiet",
                                 "--assets", assets.string(), "--data-dir", (root / "data").string()},
                                out);
    Ended e;
    if (pid <= 0) return e;
    if (frames > 0) {
        summaryWritten(out, 60s);
    } else {
        const auto asked = Clock::now() + 20s;
        while (server.requests() == 0 && Clock::now() < asked) std::this_thread::sleep_for(2ms);
        kill(pid, SIGTERM);
    }
    e.requestsByThen = server.requests();
    const auto from = Clock::now();
    e.status = waitAtMost(pid, 10s);
    e.after = Clock::now() - from;
    close(out);
    return e;
}

TEST(RemoteQuit, TheGameEndsOnTimeWhileAFetchTrickles) {
    ASSERT_TRUE(fs::exists(kGame)) << "build the tarvolt target first";
    const hostile::Server::Script trickle = [](hostile::Peer& p) {
        p.send("HTTP/1.1 200 OK\r\n");
        p.trickle("X-Slow: " + std::string(6000, 'a'), 10ms, 60s);  // a minute, unless the client hangs up
    };
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "the last frame");
        Ended e;
        // Headless frames are quick: a run whose frames all pass before its request goes out shows
        // nothing, so such a run is repeated ten times longer.
        for (long long frames = bySignal ? 0 : 20000; e.requestsByThen == 0 && frames <= 20'000'000; frames *= 10) {
            hostile::Server server(trickle);
            TempDir dir;
            e = runAgainst(server, dir.path(), frames);
            ASSERT_NE(e.status, -1) << "the process waited for the fetch";
            if (bySignal) break;
        }
        ASSERT_EQ(e.requestsByThen, 1) << "the game never asked for its switches";
        EXPECT_LT(e.after, 5s);
        ASSERT_TRUE(WIFEXITED(e.status));
        EXPECT_EQ(WEXITSTATUS(e.status), bySignal ? 128 + SIGTERM : 0);
    }
}

}  // namespace
}  // namespace gametest
