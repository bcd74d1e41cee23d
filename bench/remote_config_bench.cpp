// The remote-configuration client's cost to a frame (an idle poll, a switch read) and a whole fetch
// over the loopback, from the request to the completion delivered by poll.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <thread>

#include "engine/core/log.h"
#include "engine/platform/remote_config.h"

namespace {

// Parsed directly by BM_ParseSwitchDocument and sent as the response body by the loopback server,
// so both work on the same 14 switches.
const char* kSwitches =
    R"({"interstitial_dailyreward": false, "interstitial_extra1": false, "interstitial_extra2": false,
        "interstitial_extra3": false, "interstitial_gameplayloading": true, "interstitial_levelselection": false,
        "interstitial_modeselection": false, "interstitial_setting": true, "interstitial_splashloading": false,
        "interstitial_store": true, "interstitial_storeparts1": false, "interstitial_storeparts2": false,
        "interstitial_storeparts3": false, "interstitial_userprofile": false})";

void BM_RemoteConfigIdlePoll(benchmark::State& state) {
    eng::Log log;
    log.setEchoToStderr(false);
    // The URL is empty and the loop starts no fetch, so poll is timed with no request made here.
    eng::RemoteConfig rc(log, {"", 0, 1}, "");
    for (auto _ : state) rc.poll();
}
BENCHMARK(BM_RemoteConfigIdlePoll);

void BM_RemoteConfigGetBool(benchmark::State& state) {
    eng::Log log;
    log.setEchoToStderr(false);
    eng::RemoteConfig rc(log, {"", 0, 1}, "");
    rc.setDefaults({{"interstitial_store", true}, {"interstitial_setting", false}});
    // DoNotOptimize makes the compiler treat the result as used; without it the read could be
    // dropped from the loop.
    for (auto _ : state) benchmark::DoNotOptimize(rc.getBool("interstitial_setting"));
}
BENCHMARK(BM_RemoteConfigGetBool);

void BM_ParseSwitchDocument(benchmark::State& state) {
    std::string why;
    for (auto _ : state) benchmark::DoNotOptimize(eng::parseSwitchDocument(kSwitches, why));
}
BENCHMARK(BM_ParseSwitchDocument);

void BM_RemoteConfigLoopbackFetch(benchmark::State& state) {
    httplib::Server server;
    server.Get("/switches.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kSwitches, "application/json");
    });
    // Binding comes before the thread starts, so the port the system picked is known here and can
    // go into the URL below.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    eng::Log log;
    log.setEchoToStderr(false);
    eng::RemoteConfig rc(log, {"http://127.0.0.1:" + std::to_string(port) + "/switches.json", 0, 2}, "");
    for (auto _ : state) {
        bool done = false;
        // The callback holds a reference to done, which lives for one iteration, so the loop must
        // not be left before it has run.
        rc.fetch(0, [&](const eng::LastFetchInfo&) { done = true; });
        while (!done) rc.poll();
    }
    // stop makes listen_after_bind return; without it join would wait forever.
    server.stop();
    thread.join();
}
BENCHMARK(BM_RemoteConfigLoopbackFetch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
