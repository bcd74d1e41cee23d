/*
 * Drives the remote configuration client through fetching, activating, throttling, refusing bad
 * replies and keeping values between launches. Most tests set the loopback server's reply, build a
 * client and run fetchAndWait, then compare the returned info with the log's warning count and the
 * server's request count. A fetched document changes no switch until activate() puts it in force,
 * and with a kept path activate() also writes it for the next client. Intervals are measured on
 * the fixture's `now`, which tests move by hand. The log and server outlive each client within a
 * test, so looping cases clear the log and set the reply again.
 */
#include "engine/platform/remote_config.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/core/engine.h"
#include "remote_config_fixture.h"

namespace remotetest {

using eng::FetchFailureReason;
using eng::FetchStatus;

// A loopback port that nothing listens on: bound for a moment by the system's choice, then released.
int unusedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The zeroed address carries port 0, which asks the system to pick a free port; getsockname
    // then reads back the one it picked.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    // The socket address holds its port in network byte order, so it is converted before it goes
    // into a URL.
    return ntohs(addr.sin_port);
}

TEST_F(RemoteConfigTest, BeforeAnyFetchASwitchReadsItsDefaultElseFalse) {
    auto rc = client(settings(server.url()));
    EXPECT_FALSE(rc->getBool("interstitial_store"));
    rc->setDefaults({{"interstitial_store", true}, {"interstitial_setting", false}});
    EXPECT_TRUE(rc->getBool("interstitial_store"));
    EXPECT_FALSE(rc->getBool("interstitial_setting"));
    // A key that is neither served nor given a default reads false instead of failing.
    EXPECT_FALSE(rc->getBool("never_listed"));
    EXPECT_EQ(rc->lastFetchInfo().status, FetchStatus::None);
    EXPECT_FALSE(rc->activate());  // nothing fetched
    // Building a client, reading switches and activating with nothing fetched must not contact the
    // server.
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(RemoteConfigTest, FetchedValuesServeOnlyOnceActivated) {
    server.serve({200, R"({"interstitial_store": true, "interstitial_setting": false})"});
    auto rc = client(settings(server.url()));
    // One default contradicts the served value and the other names a key the reply lacks, so the
    // reads below show which source answered.
    rc->setDefaults({{"interstitial_setting", true}, {"interstitial_userprofile", true}});

    const auto info = fetchAndWait(*rc);
    EXPECT_EQ(info.status, FetchStatus::Success);
    EXPECT_EQ(info.reason, FetchFailureReason::None);
    // An exact comparison works because the fixture's clock stands still unless a test moves it.
    EXPECT_DOUBLE_EQ(info.fetchTime, now);
    EXPECT_FALSE(rc->getBool("interstitial_store"));  // fetched, not yet active
    EXPECT_TRUE(rc->getBool("interstitial_setting"));

    EXPECT_TRUE(rc->activate());
    EXPECT_TRUE(rc->getBool("interstitial_store"));
    EXPECT_FALSE(rc->getBool("interstitial_setting"));     // the served value beats the default
    EXPECT_TRUE(rc->getBool("interstitial_userprofile"));  // not served: its default
    // activate() returns true only when it puts a new fetch in force, so a second call without
    // another fetch returns false.
    EXPECT_FALSE(rc->activate());                          // already active
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

TEST_F(RemoteConfigTest, ALocalFileServesOffline) {
    write(dir / "switches.json", R"({"interstitial_store": true})");
    const std::string path = (dir / "switches.json").string();
    for (const std::string& url : {path, "file://" + path}) {
        auto rc = client(settings(url));
        EXPECT_EQ(fetchAndWait(*rc).status, FetchStatus::Success) << url;
        rc->activate();
        EXPECT_TRUE(rc->getBool("interstitial_store")) << url;
    }
}

TEST_F(RemoteConfigTest, ADocumentWithAnyFaultIsRefusedWholeWithOneLine) {
    struct Case {
        const char* name;
        std::string body;
        const char* named;  // what the one line must name
    };
    // The string-switch case also holds a valid key, to show that one bad entry refuses the whole
    // document. In the too-large case the padding alone is as long as the limit, so the
    // surrounding text takes the body past it, and the line must name the size and not the
    // non-boolean pad.
    const Case cases[] = {
        {"not JSON", "<html>maintenance</html>", "not JSON"},
        {"truncated", R"({"interstitial_store": tr)", "not JSON"},
        {"not an object", "[true, false]", "not a JSON object"},
        {"a string switch", R"({"interstitial_store": true, "interstitial_setting": "yes"})", "interstitial_setting"},
        {"a number switch", R"({"interstitial_store": 1})", "interstitial_store"},
        {"a nested switch", R"({"interstitial_store": {"on": true}})", "interstitial_store"},
        {"too large", "{\"a\": true, \"pad\": \"" + std::string(eng::RemoteConfig::kMaxDocumentBytes, 'x') + "\"}",
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        server.serve({200, c.body});
        // A new client for each case keeps an earlier failure from affecting the next one.
        auto rc = client(settings(server.url()), keptPath());
        const auto info = fetchAndWait(*rc);
        EXPECT_EQ(info.status, FetchStatus::Failure);
        EXPECT_EQ(info.reason, FetchFailureReason::Invalid);
        // One warning in total and one naming the fault together prove that they are the same
        // line.
        EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
        EXPECT_EQ(log.count(eng::LogLevel::Warning, c.named), 1);
        EXPECT_FALSE(rc->activate());
        EXPECT_FALSE(rc->getBool("interstitial_store"));  // not even the good key of the document
        EXPECT_FALSE(fs::exists(keptPath()));
    }
}

TEST_F(RemoteConfigTest, ThrottlingSendsNoRequestUntilItsEnd) {
    struct Case {
        int status;
        const char* retryAfter;
        double minInterval;
        double wait;  // the expected end of throttling, after the reply
    };
    // With a readable Retry-After the wait is that many seconds, so "120" with a minimum interval
    // of 0 gives 120. With none, or with a date, the wait is the minimum interval, so 600 and 90.
    const Case cases[] = {
        {429, "120", 0, 120},
        {503, "30", 0, 30},
        {429, "", 600, 600},                               // no header: the minimum interval
        {503, "Fri, 31 Dec 2027 23:59:59 GMT", 90, 90},    // a date is not read: the minimum interval
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.retryAfter);
        server.serve({c.status, "{}", c.retryAfter});
        auto rc = client(settings(server.url(), c.minInterval));
        // The server counts requests over all cases, so each case compares against its own
        // starting count.
        const int before = server.requests();
        const double start = now;

        auto info = fetchAndWait(*rc);
        EXPECT_EQ(info.status, FetchStatus::Failure);
        EXPECT_EQ(info.reason, FetchFailureReason::Throttled);
        EXPECT_DOUBLE_EQ(info.throttledEnd, start + c.wait);
        EXPECT_EQ(server.requests(), before + 1);

        // One second before the end, which is start + 119 in the first case, a fetch still fails
        // without reaching the server.
        now = start + c.wait - 1;
        info = fetchAndWait(*rc);
        EXPECT_EQ(info.reason, FetchFailureReason::Throttled);
        // A fetch refused during throttling must not push its end further out.
        EXPECT_DOUBLE_EQ(info.throttledEnd, start + c.wait);
        EXPECT_EQ(server.requests(), before + 1);  // nothing sent

        server.serve({200, R"({"interstitial_store": true})"});
        // The end itself is already outside the throttled span: at exactly start + wait the
        // request goes out.
        now = start + c.wait;
        info = fetchAndWait(*rc);
        EXPECT_EQ(info.status, FetchStatus::Success);
        EXPECT_EQ(server.requests(), before + 2);
        now += 10'000;
    }
}

TEST_F(RemoteConfigTest, TheMinimumIntervalSpacesRequestsAndACacheReusesAFetch) {
    server.serve({200, R"({"interstitial_store": true})"});
    auto rc = client(settings(server.url(), 3600));
    const double start = now;
    EXPECT_EQ(fetchAndWait(*rc).status, FetchStatus::Success);

    now = start + 60;
    // The earlier result is 60 seconds old and the caller accepts up to 600, so it completes as a
    // success without a request.
    EXPECT_EQ(fetchAndWait(*rc, 600).status, FetchStatus::Success);  // fetched a minute ago: reused
    const auto info = fetchAndWait(*rc, 0);                          // zero always asks: too soon
    EXPECT_EQ(info.reason, FetchFailureReason::Throttled);
    // The minimum interval counts from the successful fetch, so 3600 seconds after start, not
    // after the refused attempt at start + 60.
    EXPECT_DOUBLE_EQ(info.throttledEnd, start + 3600);
    // A throttled attempt still reports the time of the last successful fetch.
    EXPECT_DOUBLE_EQ(info.fetchTime, start);
    EXPECT_EQ(server.requests(), 1);
    rc->activate();
    EXPECT_TRUE(rc->getBool("interstitial_store"));  // the earlier fetch is still there to activate
}

TEST_F(RemoteConfigTest, NoUsableReplyIsAnError) {
    const int closedPort = unusedLoopbackPort();
    // The address is that of the plain HTTP server, so the connection opens but the TLS handshake
    // cannot complete.
    const std::string https = "https://127.0.0.1:" + std::to_string(server.port()) + "/switches.json";
    struct Case {
        const char* name;
        std::string url;
        Served served;
        const char* says;  // in the failure's line
    };
    // The HTTP 500 reply carries a valid switch document, to show that the status alone rules it
    // out. The deadline case delays its reply by 700 ms against a client timeout of 0.3 s.
    const Case cases[] = {
        {"connection refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/switches.json", {}, "Couldn't connect"},
        {"deadline", server.url(), {200, R"({"interstitial_store": true})", "", 700}, "no whole reply within 0.3 s"},
        {"not found", server.url(), {404, "{}"}, "HTTP 404"},
        {"server error", server.url(), {500, R"({"interstitial_store": true})"}, "HTTP 500"},
        {"redirect not followed", server.url(), {302, "{}"}, "HTTP 302"},
        {"https to a plain server", https, {200, R"({"interstitial_store": true})"}, "SSL"},
        {"unsupported scheme", "ftp://127.0.0.1/switches.json", {}, "unsupported URL"},
        {"missing file", (dir / "absent.json").string(), {}, "absent.json"},
        {"no url", "", {}, "no URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The server copies its reply before sleeping, so a handler still delayed by the deadline
        // case is not changed by the next reply set here.
        server.serve(c.served);
        auto rc = client(settings(c.url, 0, 0.3));
        const auto info = fetchAndWait(*rc);
        EXPECT_EQ(info.status, FetchStatus::Failure);
        // These statuses count as Error and set no throttling, unlike the 429 and 503 replies of
        // the throttling test.
        EXPECT_EQ(info.reason, FetchFailureReason::Error);
        EXPECT_NE(info.detail.find(c.says), std::string::npos) << info.detail;
        EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
        EXPECT_FALSE(rc->activate());
        EXPECT_FALSE(rc->getBool("interstitial_store"));
    }
}

TEST_F(RemoteConfigTest, ActivatedValuesServeTheNextLaunchBeforeItsFetch) {
    server.serve({200, R"({"interstitial_store": true, "interstitial_setting": false})"});
    {
        auto first = client(settings(server.url()), keptPath());
        fetchAndWait(*first);
        EXPECT_FALSE(fs::exists(keptPath()));  // fetched is not kept until activated
        first->activate();
    }
    EXPECT_FALSE(fs::exists(keptPath() + ".tmp"));

    // The second client is given a failing reply, so a true switch can only have come from the
    // kept file.
    server.serve({503, "{}", "60"});
    auto next = client(settings(server.url()), keptPath());
    next->setDefaults({{"interstitial_setting", true}});
    EXPECT_TRUE(next->getBool("interstitial_store"));
    // A kept false beats a default of true, just as a freshly activated one does.
    EXPECT_FALSE(next->getBool("interstitial_setting"));
    fetchAndWait(*next);  // a failing fetch leaves the kept values in force
    EXPECT_TRUE(next->getBool("interstitial_store"));
}

TEST_F(RemoteConfigTest, ADamagedKeptFileIsIgnoredWithOneLine) {
    // The text is valid JSON but the switch is a string, so the kept file must pass the same
    // boolean check as a served document.
    write(keptPath(), R"({"interstitial_store": "on"})");
    auto rc = client(settings(server.url()), keptPath());
    EXPECT_FALSE(rc->getBool("interstitial_store"));
    EXPECT_EQ(log.count(eng::LogLevel::Warning, keptPath()), 1);

    server.serve({200, R"({"interstitial_store": true})"});
    fetchAndWait(*rc);
    rc->activate();
    // A fresh client has only the file to read from, so a true here proves that activate()
    // overwrote the damaged one.
    EXPECT_TRUE(client(settings(server.url()), keptPath())->getBool("interstitial_store"));  // replaced
}

TEST_F(RemoteConfigTest, CompletionsRunOnlyInsidePollOnTheMainThread) {
    server.serve({200, R"({"interstitial_store": true})"});
    auto rc = client(settings(server.url()));
    const auto mainThread = std::this_thread::get_id();
    // Plain counters are enough because the callbacks are expected to run on this thread, inside
    // poll().
    int fetches = 0;
    int checks = 0;
    std::thread::id ranOn;
    rc->checkDependencies([&](eng::DependencyStatus) { ++checks; });
    rc->fetch(0, [&](const eng::LastFetchInfo&) {
        ++fetches;
        ranOn = std::this_thread::get_id();
    });
    rc->fetch(0, [&](const eng::LastFetchInfo&) { ++fetches; });  // joins the request in flight
    EXPECT_EQ(rc->lastFetchInfo().status, FetchStatus::Pending);
    while (!rc->resultWaiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The result has already arrived; the extra pause gives a completion wrongly run outside
    // poll() time to show up in the counters.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(fetches, 0);
    EXPECT_EQ(checks, 0);

    rc->poll();
    // Both callers get their completion from the single request counted below, and one poll()
    // delivers them together with the dependency check.
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(RemoteConfigTest, AsAnEngineServiceItIsPolledEveryFrame) {
    server.serve({200, R"({"interstitial_store": true})"});
    eng::Engine engine(eng::EngineDef{dir.string(), "", false});
    // The engine takes over the client and hands back a reference, so `rc` is valid only while
    // `engine` lives.
    auto& rc = engine.provide(client(settings(server.url())));
    bool done = false;
    rc.fetch(0, [&](const eng::LastFetchInfo&) { done = true; });
    while (!rc.resultWaiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(done);
    // The result was already waiting, so a single frame must be enough to deliver it without any
    // direct poll() call.
    engine.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(done);
}

TEST_F(RemoteConfigTest, TheDependencyCheckIsAvailableUnlessADoubleSaysOtherwise) {
    auto rc = client(settings(server.url()));
    std::vector<eng::DependencyStatus> got;
    rc->checkDependencies([&](eng::DependencyStatus s) { got.push_back(s); });
    // The double is installed after the first check was asked for but before poll(), and the first
    // answer must still be Available: a check's answer is settled when it is requested and only
    // its delivery waits.
    rc->setDependencyCheckForTests([] { return eng::DependencyStatus::Unavailable; });
    rc->checkDependencies([&](eng::DependencyStatus s) { got.push_back(s); });
    rc->poll();
    EXPECT_EQ(got, (std::vector{eng::DependencyStatus::Available, eng::DependencyStatus::Unavailable}));
}

TEST_F(RemoteConfigTest, SettingsComeFromTheirFileWithRelativePathsBesideIt) {
    write(dir / "remote_config.json", R"({"url": "switches.json", "minimumFetchIntervalSeconds": 60, "timeoutSeconds": 2})");
    auto s = eng::loadRemoteConfigSettings((dir / "remote_config.json").string(), log);
    // A relative url is resolved against the folder of the settings file, not the working
    // directory.
    EXPECT_EQ(s.url, (dir / "switches.json").string());
    EXPECT_DOUBLE_EQ(s.minimumFetchIntervalSeconds, 60);
    EXPECT_DOUBLE_EQ(s.timeoutSeconds, 2);

    write(dir / "web.json", R"({"url": "http://127.0.0.1:8765/switches.json"})");
    EXPECT_EQ(eng::loadRemoteConfigSettings((dir / "web.json").string(), log).url, "http://127.0.0.1:8765/switches.json");

    // The third text has a usable url beside a negative timeout; the url must still come back
    // empty, since one bad field refuses the whole file.
    for (const char* bad : {"", "{\"url\": 3}", "{\"url\": \"a\", \"timeoutSeconds\": -1}", "[]"}) {
        log.clear();
        write(dir / "bad.json", bad);
        EXPECT_EQ(eng::loadRemoteConfigSettings((dir / "bad.json").string(), log).url, "") << bad;
        EXPECT_EQ(log.count(eng::LogLevel::Warning), 1) << bad;
    }
    // Faults of the text are placed as every data file's are.
    const std::pair<std::string, const char*> located[] = {
        {"{\"url\": \"a\", \"timeoutSeconds\": 1e999}", "line 1, column 32: number out of range"},
        {std::string(300, '['), "line 1, column 257: nested too deep"},
        {"{\"url\": \"a\",\n", "line 2, column 1: malformed JSON"},
    };
    for (const auto& [bad, where] : located) {
        log.clear();
        write(dir / "bad.json", bad);
        EXPECT_EQ(eng::loadRemoteConfigSettings((dir / "bad.json").string(), log).url, "") << bad;
        EXPECT_EQ(log.count(eng::LogLevel::Warning, (dir / "bad.json").string() + ": " + where), 1) << bad;
    }
}

TEST(RemoteConfigAssets, TheShippedSettingsAndSwitchFileAreValid) {
    eng::Log log;
    log.setEchoToStderr(false);
    // The macro must expand to a string literal, because the path is formed by joining adjacent
    // literals.
    const auto s = eng::loadRemoteConfigSettings(TARVOLT_SOURCE_DIR "/assets/remote/remote_config.json", log);
    EXPECT_FALSE(s.url.empty());
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
    std::ifstream in(TARVOLT_SOURCE_DIR "/assets/remote/switches.json");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string why;
    const auto switches = eng::parseSwitchDocument(text, why);
    // This has to stop the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(switches) << why;
    // The count is fixed here, so adding or removing a switch in the shipped file means changing
    // this number too.
    EXPECT_EQ(switches->size(), 14u);
    for (const auto& [key, on] : *switches) EXPECT_FALSE(on) << key;  // every placement off until an operator says
}

}  // namespace remotetest
