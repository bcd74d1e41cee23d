// The HTTP client against servers that answer as no honest server does: a reply that trickles in
// a byte at a time, endless or huge header lines, heads too long in all. Each is cut off at its
// bound with one line naming the URL, and a fetch under way can be abandoned from another thread.
#include "engine/platform/http_fetcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "hostile_server.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kFlood = 32u << 20;  // what a flooding script offers in all

// Sends `unit` again and again until `total` bytes or the client hangs up.
void flood(hostile::Peer& peer, const std::string& unit, std::size_t total) {
    while (peer.sent() < total && peer.send(unit)) {
    }
}

std::string headerLines(int count, std::size_t valueBytes) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "X-Filler-" + std::to_string(i) + ": " + std::string(valueBytes, 'v') + "\r\n";
    return out;
}

TEST(HttpFetcher, AReplyThatTricklesMeetsTheDeadlineOfTheWholeExchange) {
    struct Case {
        const char* name;
        hostile::Server::Script script;
    };
    const std::string slow(2000, 'a');  // 20 s at one byte per 10 ms: far past the deadline
    const Case cases[] = {
        {"the status line", [&](hostile::Peer& p) { p.trickle("HTTP/1.1 200 OK\r\nX-Slow: " + slow, 10ms, 20s); }},
        {"a header", [&](hostile::Peer& p) {
             p.send("HTTP/1.1 200 OK\r\n");
             p.trickle("X-Slow: " + slow, 10ms, 20s);
         }},
        {"the body", [&](hostile::Peer& p) {
             p.send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2004\r\n\r\n");
             p.trickle("{\"" + slow + "\":1}", 10ms, 20s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostile::Server server(c.script);
        const auto start = Clock::now();
        const eng::FetchReply reply = eng::HttpFetcher(0.5, 1u << 20).fetch(server.url());
        EXPECT_LT(Clock::now() - start, 8s) << "the per-read timeout alone would wait for the whole trickle";
        EXPECT_EQ(reply.kind, eng::FetchReply::Kind::Error);
        EXPECT_NE(reply.error.find("no whole reply within 0.5 s"), std::string::npos) << reply.error;
        EXPECT_NE(reply.error.find(server.url()), std::string::npos) << reply.error;
    }
}

TEST(HttpFetcher, AHeadPastItsCapsIsRefusedBeforeItIsReadWhole) {
    struct Case {
        const char* name;
        hostile::Server::Script script;
        const char* says;
    };
    const Case cases[] = {
        {"endless header lines", [](hostile::Peer& p) {
             p.send("HTTP/1.1 200 OK\r\n");
             flood(p, headerLines(100, 10), kFlood);
             p.send("\r\n{}");
         }, "more than 100 header lines"},
        {"one huge header line", [](hostile::Peer& p) {
             p.send("HTTP/1.1 200 OK\r\nX-Huge: ");
             flood(p, std::string(64 * 1024, 'h'), kFlood);
             p.send("\r\nContent-Length: 2\r\n\r\n{}");
         }, "a header line longer than 8192 bytes"},
        {"a huge status line", [](hostile::Peer& p) {
             p.send("HTTP/1.1 200 ");
             flood(p, std::string(64 * 1024, 's'), kFlood);
             p.send("\r\nContent-Length: 2\r\n\r\n{}");
         }, "a header line longer than 8192 bytes"},
        {"a line just past its cap", [](hostile::Peer& p) {
             p.send("HTTP/1.1 200 OK\r\nX-Long: " + std::string(8192, 'l') + "\r\nContent-Length: 2\r\n\r\n{}");
         }, "a header line longer than 8192 bytes"},
        {"too long in all", [](hostile::Peer& p) {
             p.send("HTTP/1.1 200 OK\r\n" + headerLines(20, 4000) + "Content-Length: 2\r\n\r\n{}");
         }, "headers longer than 65536 bytes in all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostile::Server server(c.script);
        const eng::FetchReply reply = eng::HttpFetcher(10, 1u << 20).fetch(server.url());
        EXPECT_EQ(reply.kind, eng::FetchReply::Kind::Error);
        EXPECT_NE(reply.error.find(c.says), std::string::npos) << reply.error;
        EXPECT_NE(reply.error.find(server.url()), std::string::npos) << reply.error;
        EXPECT_TRUE(reply.body.empty());
    }
}

// What a flooding server got out before the client hung up (the sockets' buffers, a few MB at
// most): far less than it offered, so the head was never held whole.
TEST(HttpFetcher, AFloodingHeadIsDroppedEarly) {
    for (const bool oneLine : {false, true}) {
        SCOPED_TRACE(oneLine ? "one line" : "many lines");
        std::promise<std::size_t> sent;
        {
            hostile::Server server([&](hostile::Peer& p) {
                p.send("HTTP/1.1 200 OK\r\n");
                flood(p, oneLine ? std::string(64 * 1024, 'h') : headerLines(100, 10), kFlood);
                p.send("\r\n\r\n{}");
                sent.set_value(p.sent());
            });
            EXPECT_EQ(eng::HttpFetcher(10, 1u << 20).fetch(server.url()).kind, eng::FetchReply::Kind::Error);
            auto got = sent.get_future();
            ASSERT_EQ(got.wait_for(10s), std::future_status::ready);
            EXPECT_LT(got.get(), kFlood / 2);
        }
    }
}

// A refusal is its status line and headers: a body that is huge, or that never comes, is not waited for.
TEST(HttpFetcher, AStatusOtherThan2xxIsReadFromItsHeadAlone) {
    struct Case {
        const char* name;
        std::string head;
    };
    const Case cases[] = {
        {"a body far past the limit", "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 30\r\nContent-Length: 50000000\r\n\r\n"},
        {"a body that never comes", "HTTP/1.1 429 Too Many Requests\r\nRetry-After: 30\r\nContent-Length: 100\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostile::Server server([&](hostile::Peer& p) {
            p.send(c.head);
            p.trickle(std::string(100, 'x'), 100ms, 10s);
        });
        const auto start = Clock::now();
        const eng::FetchReply reply = eng::HttpFetcher(5, 1u << 20).fetch(server.url());
        EXPECT_LT(Clock::now() - start, 4s) << "waited for the body";
        EXPECT_EQ(reply.kind, eng::FetchReply::Kind::HttpStatus) << reply.error;
        EXPECT_DOUBLE_EQ(reply.retryAfterSeconds, 30);
        EXPECT_TRUE(reply.body.empty());
    }
}

TEST(HttpFetcher, AFetchUnderWayIsAbandonedAtOnce) {
    hostile::Server server([](hostile::Peer& p) {
        p.send("HTTP/1.1 200 OK\r\n");
        p.trickle("X-Slow: " + std::string(3000, 'a'), 10ms, 30s);
    });
    eng::FetchAbort abort;
    auto fetched = std::async(std::launch::async, [&] { return eng::HttpFetcher(60, 1u << 20).fetch(server.url(), abort); });
    const auto deadline = Clock::now() + 10s;
    while (server.requests() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(100ms);
    abort.abandon();
    ASSERT_EQ(fetched.wait_for(5s), std::future_status::ready) << "the fetch went on after it was abandoned";
    const eng::FetchReply reply = fetched.get();
    EXPECT_EQ(reply.kind, eng::FetchReply::Kind::Error);
    EXPECT_NE(reply.error.find("abandoned"), std::string::npos) << reply.error;

    eng::FetchAbort early;  // abandoned before the fetch starts: no request at all
    early.abandon();
    const int before = server.requests();
    EXPECT_NE(eng::HttpFetcher(60, 1u << 20).fetch(server.url(), early).error.find("abandoned"), std::string::npos);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(server.requests(), before);
}

}  // namespace
