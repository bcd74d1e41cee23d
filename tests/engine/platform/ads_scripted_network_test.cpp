// The scripted ad networks: outcomes happen exactly as scripted, in the pump after the call or when
// the test says, and every command of the game is recorded in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/ads/ad_networks.h"
#include "engine/platform/ads/scripted_primary_network.h"
#include "engine/platform/ads/scripted_video_network.h"

namespace {

using eng::AdReward;
using eng::LoadOutcome;
using eng::ScriptedAd;
using eng::ScriptedPrimaryNetwork;
using eng::ScriptedVideoNetwork;
using eng::ShowResult;
using ::testing::ElementsAre;

// A fresh pair of scripted networks for each test or table row, with no engine behind them. The
// log is declared first because members are built in order and both networks are constructed from
// it.
struct Doubles {
    Doubles() { log.setEchoToStderr(false); }
    eng::Log log;
    ScriptedPrimaryNetwork primary{log};
    ScriptedVideoNetwork video{log};
    std::vector<std::string> events;
    // Plays the part of the engine's frame. The time step is zero, so what happens in a pump
    // follows from the scripts and calls alone and not from time passing.
    void pump() {
        primary.pump(0.0f);
        video.pump(0.0f);
    }
};

TEST(ScriptedAds, LoadsEndAsScriptedInTheNextPumpOrWhenTold) {
    struct Case {
        const char* name;
        ScriptedAd ad;
        std::optional<LoadOutcome> script;       // none: wait for completeLoads
        std::optional<LoadOutcome> toldOutcome;  // given to completeLoads after the first pump
        std::vector<std::string> afterFirstPump;
        std::vector<std::string> afterSecondPump;
        bool loaded;
    };
    // Rows with a script end in the first pump, and the second must add nothing. Rows without one
    // stay silent in the first pump and end in the second, after completeLoads has been given
    // their outcome.
    const Case cases[] = {
        {"interstitial fills", ScriptedAd::Interstitial, LoadOutcome{}, std::nullopt, {"loaded"}, {"loaded"}, true},
        {"interstitial fails", ScriptedAd::Interstitial, LoadOutcome{false, "no fill"}, std::nullopt, {"failed no fill"},
         {"failed no fill"}, false},
        {"interstitial waits, then fills", ScriptedAd::Interstitial, std::nullopt, LoadOutcome{}, {}, {"loaded"}, true},
        {"interstitial waits, then fails", ScriptedAd::Interstitial, std::nullopt, LoadOutcome{false, "timeout"}, {},
         {"failed timeout"}, false},
        {"rewarded fills", ScriptedAd::Rewarded, LoadOutcome{}, std::nullopt, {"loaded"}, {"loaded"}, true},
        {"rewarded fails", ScriptedAd::Rewarded, LoadOutcome{false, "no fill"}, std::nullopt, {"failed no fill"},
         {"failed no fill"}, false},
        {"rewarded waits, then fills", ScriptedAd::Rewarded, std::nullopt, LoadOutcome{}, {}, {"loaded"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doubles d;
        // The script is set before the load is made. An empty one leaves the load open until the
        // test ends it.
        d.primary.scriptLoads(c.ad, c.script);
        const auto onFailed = [&](const std::string& m) { d.events.push_back("failed " + m); };
        const auto onLoaded = [&] { d.events.push_back("loaded"); };
        // The two kinds share no type here, so the branches below wrap them in the same two
        // closures. Only the rewarded video takes the ad unit in load().
        std::function<void()> load;
        std::function<bool()> isLoaded;
        if (c.ad == ScriptedAd::Interstitial) {
            auto& ad = d.primary.createInterstitial("unit");
            ad.onLoaded(onLoaded);
            ad.onFailedToLoad(onFailed);
            load = [&ad] { ad.load({}); };
            isLoaded = [&ad] { return ad.isLoaded(); };
        } else {
            auto& ad = d.primary.rewardedVideo();
            ad.onLoaded(onLoaded);
            ad.onFailedToLoad(onFailed);
            load = [&ad] { ad.load({}, "unit"); };
            isLoaded = [&ad] { return ad.isLoaded(); };
        }
        load();
        load();  // joins the first
        EXPECT_TRUE(d.events.empty());
        d.pump();
        EXPECT_EQ(d.events, c.afterFirstPump);
        if (c.toldOutcome) {
            // completeLoads only settles the outcome. The handlers run in the next pump, so the
            // events checked right after it are unchanged.
            d.primary.completeLoads(c.ad, *c.toldOutcome);
            EXPECT_EQ(d.events, c.afterFirstPump);
        }
        d.pump();
        EXPECT_EQ(d.events, c.afterSecondPump);
        EXPECT_EQ(isLoaded(), c.loaded);
        // Both calls are counted as requests although they were joined into one load with one
        // event.
        EXPECT_EQ(d.primary.loadRequests(c.ad), 2);
    }
}

TEST(ScriptedAds, RecordsEveryCommandInOrderAndCountsThem) {
    Doubles d;
    // Banners are numbered in the order they are created, so in the recorded calls top is banner0
    // and bottom is banner1, whatever their ad unit.
    auto& top = d.primary.createBanner("b-1", eng::BannerSize::Standard, eng::BannerPosition::Top);
    auto& bottom = d.primary.createBanner("b-1", eng::BannerSize::Standard, eng::BannerPosition::Bottom);
    top.load({});
    top.hide();
    auto& ad = d.primary.createInterstitial("i-1");
    ad.load({});
    ad.onClosed([] {});
    ad.onLoaded([] {});
    auto& video = d.primary.rewardedVideo();
    video.onLoaded([] {});
    video.onFailedToLoad([](const std::string&) {});
    video.onOpening([] {});
    video.onStarted([] {});
    video.onRewarded([](const AdReward&) {});
    video.onClosed([] {});
    video.load({}, "r-1");
    bottom.show();
    // This show comes before the load has ended and the one after the pump comes with the ad
    // loaded. Both are recorded and counted, so shows() gives what the game asked for and not how
    // many ads appeared.
    ad.show();
    d.pump();
    ad.show();
    d.video.initialize("g-1", false);
    d.video.show("rewardedVideo", {});

    // ElementsAre compares the whole list in order, so an extra, missing or moved command fails
    // the test. The pump adds no entry of its own.
    EXPECT_THAT(d.primary.calls(),
                ElementsAre("createBanner b-1 standard top", "createBanner b-1 standard bottom", "banner0.load", "banner0.hide",
                            "createInterstitial i-1", "interstitial0.load", "interstitial0.subscribe closed",
                            "interstitial0.subscribe loaded", "rewarded.subscribe loaded", "rewarded.subscribe failedToLoad",
                            "rewarded.subscribe opening", "rewarded.subscribe started", "rewarded.subscribe rewarded",
                            "rewarded.subscribe closed", "rewarded.load r-1", "banner1.show", "interstitial0.show",
                            "interstitial0.show"));
    EXPECT_THAT(d.video.calls(), ElementsAre("initialize g-1 test=0", "show rewardedVideo"));
    EXPECT_EQ(d.primary.loadRequests(ScriptedAd::Banner), 1);
    EXPECT_EQ(d.primary.loadRequests(ScriptedAd::Interstitial), 1);
    EXPECT_EQ(d.primary.loadRequests(ScriptedAd::Rewarded), 1);
    EXPECT_EQ(d.primary.shows(ScriptedAd::Banner), 1);
    EXPECT_EQ(d.primary.shows(ScriptedAd::Interstitial), 2);
    EXPECT_EQ(d.primary.shows(ScriptedAd::Rewarded), 0);
    EXPECT_EQ(d.primary.subscriptions(ScriptedAd::Interstitial), 2);
    EXPECT_EQ(d.primary.subscriptions(ScriptedAd::Rewarded), 6);
    EXPECT_EQ(d.primary.bannerCount(), 2u);
    EXPECT_EQ(&d.primary.banner(1), &bottom);
    // A banner counts as shown once show() is called, even though this one was never loaded.
    EXPECT_TRUE(bottom.isShown());
    EXPECT_FALSE(top.isShown());
    // With two banners the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(d.primary.banner(2), eng::ContentError);
    EXPECT_EQ(d.video.shows(), 1);
    EXPECT_EQ(d.video.initializations(), 1);
}

TEST(ScriptedAds, InterstitialClosesByItselfOrWhenTold) {
    for (const bool byItself : {true, false}) {
        SCOPED_TRACE(byItself ? "by itself" : "when told");
        Doubles d;
        d.primary.scriptInterstitialCloses(byItself);
        auto& ad = d.primary.createInterstitial("i-1");
        int closed = 0;
        ad.onClosed([&] { ++closed; });
        ad.show();  // nothing loaded: no showing, so nothing to close
        d.pump();
        EXPECT_EQ(closed, 0);
        ad.load({});
        d.pump();
        ad.show();
        EXPECT_FALSE(ad.isLoaded());
        EXPECT_EQ(closed, 0);
        // This pump delivers the closing when the script closes the ad by itself. In the other
        // round the ad stays open and the count is still 0.
        d.pump();
        EXPECT_EQ(closed, byItself ? 1 : 0);
        // In the round that closes by itself nothing is open any more, so this changes nothing. In
        // the other it is the closing that takes the count from 0 to 1.
        d.primary.closeInterstitial();
        d.pump();
        // Closing again with no ad open must raise no second event in either round.
        d.primary.closeInterstitial();
        d.pump();
        EXPECT_EQ(closed, 1);
    }
}

TEST(ScriptedAds, RewardedShowRaisesItsEventsInOrderInTheNextPump) {
    struct Case {
        // Without a reward the show still opens, starts and closes, but the rewarded event is left
        // out, as when a player does not earn it.
        std::optional<AdReward> reward;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {AdReward{"gems", 2.5}, {"opening", "started", "rewarded 2.5 gems", "closed"}},
        {std::nullopt, {"opening", "started", "closed"}},
    };
    for (const Case& c : cases) {
        Doubles d;
        d.primary.scriptRewardedShow(c.reward);
        auto& video = d.primary.rewardedVideo();
        video.onOpening([&] { d.events.push_back("opening"); });
        video.onStarted([&] { d.events.push_back("started"); });
        video.onRewarded([&](const AdReward& r) {
            // A stream writes 2.5 as "2.5", where std::to_string would give "2.500000" and miss
            // the expected text.
            std::ostringstream text;
            text << "rewarded " << r.amount << " " << r.type;
            d.events.push_back(text.str());
        });
        video.onClosed([&] { d.events.push_back("closed"); });
        video.show();  // not loaded: nothing happens
        d.pump();
        EXPECT_TRUE(d.events.empty());
        video.load({}, "r-1");
        d.pump();
        video.show();
        EXPECT_TRUE(d.events.empty());
        // A single pump delivers the whole showing, from opening to closed, in that order.
        d.pump();
        EXPECT_EQ(d.events, c.events);
    }
}

TEST(ScriptedAds, UnsubscribedHandlersHearNothingMore) {
    Doubles d;
    auto& ad = d.primary.createInterstitial("i-1");
    int a = 0, b = 0;
    // Subscribing returns a token, and unsubscribe() needs it to tell one handler from another on
    // the same event.
    const auto first = ad.onLoaded([&] { ++a; });
    ad.onLoaded([&] { ++b; });
    ad.load({});
    d.pump();
    EXPECT_TRUE(ad.unsubscribe(first));
    // The token is spent after its first use, so a second try reports false and leaves the other
    // handler alone.
    EXPECT_FALSE(ad.unsubscribe(first));
    ad.load({});
    d.pump();
    // The first handler heard only the load before it was removed, while the second heard both.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST(ScriptedAds, VideoAnswersItsScriptedReadinessAndResults) {
    Doubles d;
    EXPECT_FALSE(d.video.isInitialized());
    d.video.initialize("g-1", true);
    // A second initialize is counted, but the game id and the test mode of the first one stand.
    d.video.initialize("g-2", false);
    EXPECT_TRUE(d.video.isInitialized());
    EXPECT_EQ(d.video.gameId(), "g-1");
    EXPECT_TRUE(d.video.testMode());
    EXPECT_EQ(d.video.initializations(), 2);

    // Being initialized does not make the network ready. Readiness is whatever the test sets.
    EXPECT_FALSE(d.video.isReady());
    d.video.setReady(true);
    EXPECT_TRUE(d.video.isReady());

    std::vector<ShowResult> results;
    const auto onResult = [&](ShowResult r) { results.push_back(r); };
    d.video.show("rewardedVideo", onResult);  // Finished by default
    // The result is fixed when show() is called: the first show is still waiting for its pump
    // here, yet it keeps Finished, and only later shows are skipped.
    d.video.scriptShowResult(ShowResult::Skipped);
    d.video.show("rewardedVideo", onResult);
    EXPECT_TRUE(results.empty());
    d.pump();
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Skipped}));

    // Without a scripted result a show stays open through any pump until finishShows() settles it,
    // and even then its handler waits for the following pump.
    d.video.scriptShowResult(std::nullopt);
    d.video.show("video", onResult);
    d.pump();
    EXPECT_EQ(results.size(), 2u);
    d.video.finishShows(ShowResult::Failed);
    EXPECT_EQ(results.size(), 2u);
    d.pump();
    EXPECT_EQ(results.back(), ShowResult::Failed);
    d.video.finishShows(ShowResult::Finished);  // nothing waits any more
    d.pump();
    EXPECT_EQ(results.size(), 3u);
    EXPECT_EQ(d.video.shows(), 3);
}

TEST(ScriptedAds, AHandlerThatThrowsIsOneErrorLineAndTheOthersStillRun) {
    Doubles d;
    auto& ad = d.primary.createInterstitial("i-1");
    int after = 0;
    // The throwing handler subscribes first on purpose. If its exception escaped the delivery, the
    // handler after it would not run and the pump itself would throw.
    ad.onLoaded([] { throw eng::ContentError("no level play controller"); });
    ad.onLoaded([&] { ++after; });
    ad.load({});
    d.pump();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(d.log.count(eng::LogLevel::Error, "no level play controller"), 1);
}

TEST(ScriptedAds, ServiceOfScriptedKindPumpsTheDoublesEveryFrame) {
    eng::Engine engine(eng::EngineDef{.assetsDir = {}, .dataDir = {}, .echoLog = false});
    // The service is given to the engine and no pump is called in this test, so the result can
    // only come from the engine's own frame.
    auto& ads = engine.provide(eng::AdNetworks::create(engine, {eng::AdNetworkKind::Scripted, {}}));
    EXPECT_EQ(ads.houseStage(), nullptr);
    // The casts check which classes the service really made, since its interface alone would look
    // the same for another kind.
    auto* video = dynamic_cast<ScriptedVideoNetwork*>(&ads.video());
    ASSERT_NE(video, nullptr);
    ASSERT_NE(dynamic_cast<ScriptedPrimaryNetwork*>(&ads.primary()), nullptr);
    // An empty optional means the handler has not run yet, which keeps a result that arrives
    // inside show() apart from one brought by the frame.
    std::optional<ShowResult> result;
    ads.video().show("rewardedVideo", [&](ShowResult r) { result = r; });
    EXPECT_FALSE(result.has_value());
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(result, ShowResult::Finished);
}

}  // namespace
