// Helpers of the remote configuration's tests: a real HTTP server on the loopback with an ephemeral
// port whose reply each test sets, a fresh folder per test, a clock the test moves, and a fetch that
// polls like the main loop until its completion arrives. Header only, for tests/engine/platform.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/remote_config.h"

namespace remotetest {

namespace fs = std::filesystem;

struct Served {
    Served(int status_ = 200, std::string body_ = "{}", std::string retryAfter_ = "", int delay = 0)
        : status(status_), body(std::move(body_)), retryAfter(std::move(retryAfter_)), delayMilliseconds(delay) {}
    int status;
    std::string body;
    std::string retryAfter;  // empty: no header
    int delayMilliseconds;   // before the reply, to outlast a client's timeout
};

class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/switches.json", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            Served s;
            {
                const std::lock_guard lock(mutex_);
                s = served_;
            }
            if (s.delayMilliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(s.delayMilliseconds));
            res.status = s.status;
            if (!s.retryAfter.empty()) res.set_header("Retry-After", s.retryAfter);
            res.set_content(s.body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    void serve(Served s) {
        const std::lock_guard lock(mutex_);
        served_ = std::move(s);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/switches.json"; }
    int port() const { return port_; }
    int requests() const { return requests_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    Served served_;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEchoToStderr(false);
        std::string tmpl = (fs::temp_directory_path() / "tarvolt-remote-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    eng::RemoteConfigSettings settings(std::string url, double minInterval = 0, double timeout = 2) const {
        return {std::move(url), minInterval, timeout};
    }
    std::unique_ptr<eng::RemoteConfig> client(eng::RemoteConfigSettings s, std::string kept = "") {
        return std::make_unique<eng::RemoteConfig>(log, std::move(s), std::move(kept), [this] { return now; });
    }
    std::string keptPath() const { return (dir / eng::kRemoteConfigFileName).string(); }
    void write(const fs::path& path, const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }

    // Fetches and polls as the main loop does until the completion has run (a deadline only against
    // a hang; no test measures time).
    eng::LastFetchInfo fetchAndWait(eng::RemoteConfig& rc, double cacheExpiration = 0) {
        bool done = false;
        eng::LastFetchInfo got;
        rc.fetch(cacheExpiration, [&](const eng::LastFetchInfo& info) {
            done = true;
            got = info;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            rc.poll();
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(done) << "no completion";
        return got;
    }

    eng::Log log;
    fs::path dir;
    double now = 1'800'000'000.0;  // the clock every client of the fixture reads
    LoopbackServer server;
};

}  // namespace remotetest
