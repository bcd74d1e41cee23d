// The remote switches' start-up in the splash scene and the placements that read them: the
// dependency check, the fetch from a real HTTP server on the loopback, the log lines of each
// outcome, and a served switch reaching the next screen event and the next launch.
#include <gtest/gtest.h>

#include "engine/platform/app_services.h"
#include "game/flow/saved_keys.h"
#include "game/services/remote_config_handler.h"
#include "game/services/remote_switches.h"
#include "tests/engine/platform/remote_config_fixture.h"
#include "tests/game/flow/splash_fixture.h"
#include "tests/game/level/temp_dir.h"

namespace gametest {
namespace {

using RemoteStart = SplashFixture;

bool hasLineStarting(eng::Engine& e, std::string_view prefix) {
    for (const auto& l : e.log().lines())
        if (l.starts_with(prefix)) return true;
    return false;
}

TEST_F(RemoteStart, AFailedDependencyCheckLeavesOneErrorLineFromEachComponentAndNoFetch) {
    makeEngine();
    remoteConfig().setDependencyCheckForTests([] { return eng::DependencyStatus::Unavailable; });
    prefs().setInt(game::kDeclined, 0);
    launch();
    runReal(2.0);
    EXPECT_EQ(logged("error: " + game::dependencyFailureLine("Unavailable")), 2);
    EXPECT_EQ(logged("info: RemoteConfig configured and ready!"), 0);
    EXPECT_EQ(logged("info: Fetching data..."), 0);
    EXPECT_EQ(remoteConfig().requestsStarted(), 0);
    EXPECT_TRUE(topBannerShown() || scene() == kMenuScene) << "the ads no switch governs go on";
}

TEST_F(RemoteStart, EachFetchOutcomeWritesItsLines) {
    struct Case {
        const char* name;
        remotetest::Served served;
        std::vector<std::string> lines;  // after "Fetching data...", in order; a line ending in "…" is a prefix
    } const cases[] = {
        {"served", {200, R"({"interstitial_store": true})"},
         {"info: Fetch completed successfully!", "info: Remote data loaded and ready (last fetch time …"}},
        {"throttled", {429, "", "60"}, {"info: Fetch completed successfully!", "info: Fetch throttled until …"}},
        {"server error", {500, ""}, {"info: Fetch encountered an error.", "info: Fetch failed for unknown reason"}},
        {"refused document", {200, R"({"interstitial_store": 1})"}, {"info: Fetch completed successfully!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        remotetest::LoopbackServer server;
        server.serve(c.served);
        makeEngine("", server.url());
        launch();
        ASSERT_TRUE(runUntil([&] {
            const auto status = remoteConfig().lastFetchInfo().status;
            return status != eng::FetchStatus::None && status != eng::FetchStatus::Pending;
        }));
        const auto& lines = engine().log().lines();
        auto at = std::find(lines.begin(), lines.end(), "info: Fetching data...");
        ASSERT_NE(at, lines.end());
        EXPECT_EQ(*std::prev(at), "info: RemoteConfig configured and ready!");
        std::vector<std::string> after;
        for (++at; at != lines.end(); ++at)
            if (at->starts_with("info: Fetch") || at->starts_with("info: Remote data") || at->starts_with("info: Latest"))
                after.push_back(*at);
        ASSERT_EQ(after.size(), c.lines.size());
        for (size_t i = 0; i < after.size(); ++i) {
            const std::string& want = c.lines[i];
            if (want.ends_with("…"))
                EXPECT_TRUE(after[i].starts_with(want.substr(0, want.size() - std::string("…").size()))) << after[i];
            else
                EXPECT_EQ(after[i], want);
        }
        EXPECT_EQ(game::remoteSwitch(engine(), "interstitial_store"), std::string(c.name) == "served");
        EXPECT_EQ(server.requests(), 1) << "one fetch a run";
        endEngine();
    }
}

// The operator turns two placements on: the menu's next screen event of that switch shows an
// interstitial in the same run, and the splash's own one at the next launch, from the kept values.
TEST_F(RemoteStart, AServedSwitchReachesTheNextScreenEventAndTheNextLaunch) {
    TempDir dir;
    remotetest::LoopbackServer server;
    server.serve({200, R"({"interstitial_setting": true, "interstitial_splashloading": true})"});
    makeEngine(dir.path().string(), server.url());
    prefs().setInt(game::kDeclined, 0);
    launch();
    EXPECT_EQ(interstitialShows(), 0) << "the first frame runs before this run's fetch can be in";
    ASSERT_TRUE(runUntil([&] { return scene() == kMenuScene && hasLineStarting(engine(), "info: Remote data loaded and ready"); }));
    frames(5);  // the menu's start-up
    EXPECT_EQ(interstitialShows(), 0);
    click("Canvas/CornerButtons/MoreGamesButton");  // the menu's extra panel 1
    frames(2);
    EXPECT_EQ(interstitialShows(), 1);

    server.serve({500, ""});  // the service is down at the next launch: the kept values serve
    makeEngine(dir.path().string(), server.url());
    prefs().setInt(game::kDeclined, 0);
    launch();
    frames(2);
    EXPECT_EQ(interstitialShows(), 1) << "the splash interstitial at once, by the kept switch";
}

TEST_F(RemoteStart, TheBackKeyOnTheSplashQuits) {
    makeEngine();
    launch();
    EXPECT_FALSE(engine().get<eng::AppServices>().quitRequested());
    engine().setInputScript(eng::InputScript::parse("frame " + std::to_string(engine().time().frameCount + 1) + " tap Escape"));
    frames(2);
    EXPECT_TRUE(engine().get<eng::AppServices>().quitRequested());
}

// Each placement reads its own switch, and only that one.
TEST_F(RemoteStart, EachPlacementAsksForTheInterstitialOnlyUnderItsOwnSwitch) {
    using Op = void (game::AdsManager::*)();
    const std::pair<Op, const char*> placements[] = {
        {&game::AdsManager::Showint_splashloadings, "interstitial_splashloading"},
        {&game::AdsManager::Showint_gameplayloading, "interstitial_gameplayloading"},
        {&game::AdsManager::Showint_modeselection, "interstitial_modeselection"},
        {&game::AdsManager::Showint_levelselection, "interstitial_levelselection"},
        {&game::AdsManager::Showint_store, "interstitial_store"},
        {&game::AdsManager::Showint_storeparts1, "interstitial_storeparts1"},
        {&game::AdsManager::Showint_storeparts2, "interstitial_storeparts2"},
        {&game::AdsManager::Showint_storeparts3, "interstitial_storeparts3"},
        {&game::AdsManager::Showint_dailyreward, "interstitial_dailyreward"},
        {&game::AdsManager::Showint_setting, "interstitial_setting"},
        {&game::AdsManager::Showint_userprofile, "interstitial_userprofile"},
        {&game::AdsManager::Showint_extra1, "interstitial_extra1"},
        {&game::AdsManager::Showint_extra2, "interstitial_extra2"},
        {&game::AdsManager::Showint_extra3, "interstitial_extra3"},
    };
    ASSERT_EQ(std::size(placements), game::kRemoteSwitchKeys.size());
    makeEngine();
    launch();  // no consent yet: the splash asks for nothing
    frames(2);
    auto& switches = engine().provide(std::make_unique<game::RemoteSwitches>());
    auto& ads = game::AdsManager::Instance(engine());
    for (const auto& [on, onKey] : placements) {
        switches = {};
        switches.set(onKey, true);
        for (const auto& [op, key] : placements) {
            const int before = interstitialShows();
            (ads.*op)();
            frames(2);  // a shown interstitial closes by itself and the next one loads
            EXPECT_EQ(interstitialShows() - before, key == onKey ? 1 : 0) << key << " with " << onKey << " on";
        }
    }
}

}  // namespace
}  // namespace gametest
