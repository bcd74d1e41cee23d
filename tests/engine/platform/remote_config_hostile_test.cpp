// The remote configuration against what a hostile server or a damaged data folder can hand it: a
// server that trickles while the game quits, an absurd Retry-After, a kept file that is no file or
// far too large, and the largest document it accepts, which must read back at the next launch.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "engine/platform/remote_config.h"
#include "hostile_server.h"
#include "remote_config_fixture.h"

namespace remotetest {

using namespace std::chrono_literals;
using eng::FetchFailureReason;
using eng::FetchStatus;

TEST_F(RemoteConfigTest, QuittingAbandonsAFetchThatTrickles) {
    hostile::Server slow([](hostile::Peer& p) {
        p.send("HTTP/1.1 200 OK\r\n");
        p.trickle("X-Slow: " + std::string(3000, 'a'), 10ms, 30s);
    });
    auto rc = client(settings(slow.url(), 0, 60));
    rc->fetch(0, {});
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (slow.requests() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(slow.requests(), 1);
    const auto start = std::chrono::steady_clock::now();
    rc.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the client waited for the server";
}

TEST_F(RemoteConfigTest, ThrottlingLastsADayAtMostAndNamesARealDate) {
    struct Case {
        const char* retryAfter;
        double minInterval;
    };
    const Case cases[] = {
        {"9223372036854775807", 60},   // 2^63 - 1
        {"9223372036854775808", 60},   // 2^63: past every integer type the header could be read into
        {"184467440737095516160000", 60},
        {"86401", 60},
        {"", 1e300},                   // no header: an absurd minimum interval is clamped the same way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retryAfter);
        log.clear();
        server.serve({429, "{}", c.retryAfter});
        auto rc = client(settings(server.url(), c.minInterval));
        const double start = now;
        const auto info = fetchAndWait(*rc);
        EXPECT_EQ(info.reason, FetchFailureReason::Throttled);
        EXPECT_DOUBLE_EQ(info.throttledEnd, start + eng::RemoteConfig::kMaxThrottleSeconds);
        EXPECT_EQ(log.count(eng::LogLevel::Warning, "throttled until " + eng::utcText(start + 86400)), 1) << info.detail;
        now += 2 * 86400;
    }
    EXPECT_EQ(eng::utcText(1.8e9), "2027-01-15 08:00:00 UTC");
    EXPECT_EQ(eng::utcText(9.3e18), "9999-12-31 23:59:59 UTC");  // out of range: the last moment the text holds
}

TEST_F(RemoteConfigTest, AKeptFileThatIsNoPlainSmallFileIsNotRead) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
        {"a link to /dev/zero", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }, "a character device"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "a folder"},
        {"2 GB", [this](const std::string& p) {
             write(p, "{}");
             fs::resize_file(p, 2ull << 30);  // sparse: nothing is written
         }, "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        fs::remove_all(keptPath());
        c.make(keptPath());
        auto made = std::async(std::launch::async, [&] { return client(settings(server.url()), keptPath()); });
        if (made.wait_for(5s) != std::future_status::ready) {
            // Release a reader stuck on the FIFO before failing, so the test ends.
            const int fd = ::open(keptPath().c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            made.wait();
            ADD_FAILURE() << "reading the kept file blocked";
            continue;
        }
        auto rc = made.get();
        EXPECT_FALSE(rc->getBool("interstitial_store"));
        EXPECT_EQ(log.count(eng::LogLevel::Warning, keptPath()), 1);
        EXPECT_EQ(log.count(eng::LogLevel::Warning, c.says), 1);
    }
}

TEST_F(RemoteConfigTest, TheLargestAcceptedDocumentIsKeptAndReadsBack) {
    // 60,000 switches written tightly, as a generator would: ~0.9 MB, within the limit; laid out
    // one switch a line it would pass it.
    constexpr int kSwitches = 60'000;
    std::string doc = "{";
    for (int i = 0; i < kSwitches; ++i) doc += (i ? ",\"s" : "\"s") + std::to_string(i) + "\":" + (i % 3 ? "false" : "true");
    doc += "}";
    ASSERT_LE(doc.size(), eng::RemoteConfig::kMaxDocumentBytes);
    server.serve({200, doc});
    {
        auto first = client(settings(server.url()), keptPath());
        ASSERT_EQ(fetchAndWait(*first).status, FetchStatus::Success);
        ASSERT_TRUE(first->activate());
    }
    EXPECT_LE(fs::file_size(keptPath()), doc.size());
    log.clear();
    auto next = client(settings(server.url()), keptPath());
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
    EXPECT_TRUE(next->getBool("s0"));
    EXPECT_FALSE(next->getBool("s1"));
    EXPECT_TRUE(next->getBool("s59997"));
    EXPECT_FALSE(next->getBool("s59998"));
}

}  // namespace remotetest

namespace remotetest {

// A FIFO where the kept file's temporary goes: activating neither waits on it nor loses the values.
TEST_F(RemoteConfigTest, AFifoInPlaceOfTheTemporaryDoesNotHoldTheWrite) {
    ASSERT_EQ(mkfifo((keptPath() + ".tmp").c_str(), 0600), 0);
    server.serve({200, R"({"interstitial_store": true})"});
    auto rc = client(settings(server.url()), keptPath());
    ASSERT_EQ(fetchAndWait(*rc).status, FetchStatus::Success);
    auto activated = std::async(std::launch::async, [&] { return rc->activate(); });
    if (activated.wait_for(5s) != std::future_status::ready) {
        const int fd = ::open((keptPath() + ".tmp").c_str(), O_RDONLY | O_NONBLOCK);  // let the writer go
        activated.wait();
        if (fd >= 0) ::close(fd);
        FAIL() << "the write waited on the FIFO";
    }
    EXPECT_TRUE(activated.get());
    EXPECT_TRUE(client(settings(server.url()), keptPath())->getBool("interstitial_store"));
    EXPECT_FALSE(fs::exists(keptPath() + ".tmp"));
}

}  // namespace remotetest
