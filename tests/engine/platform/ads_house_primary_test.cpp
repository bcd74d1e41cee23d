// The house primary network driven through real engine frames: load timing and fill, banners and
// the interstitial on the screen, and events that only ever arrive from the frame hook.
#include "tests/engine/platform/ads_house_fixture.h"

namespace {

using namespace ads_test;

// One face for the interstitial and the rewarded video, so that the load tests run the same steps
// on both. The functions hold a reference to an ad that belongs to the running networks, so a
// target must be made after start() and not used past the next one.
struct LoadTarget {
    std::function<void()> load;
    std::function<bool()> isLoaded;
    std::function<void(std::function<void()>)> onLoaded;
    std::function<void(std::function<void(const std::string&)>)> onFailed;
};

// A row of the load tests. `servedId` points to the settings member that holds the ad unit this
// kind of ad is filled for, read as `s.*row.servedId`.
struct Loadable {
    const char* name;
    LoadTarget (*make)(AdNetworks&, const std::string& adUnit);
    std::string AdSettings::*servedId;
};

const Loadable kLoadables[] = {
    {"interstitial",
     [](AdNetworks& a, const std::string& id) {
         auto& ad = a.primary().createInterstitial(id);
         return LoadTarget{[&ad] { ad.load({}); }, [&ad] { return ad.isLoaded(); },
                           [&ad](std::function<void()> h) { ad.onLoaded(std::move(h)); },
                           [&ad](std::function<void(const std::string&)> h) { ad.onFailedToLoad(std::move(h)); }};
     },
     &AdSettings::interstitialId},
    {"rewarded video",
     [](AdNetworks& a, const std::string& id) {
         auto& ad = a.primary().rewardedVideo();
         // The rewarded video takes its ad unit at each load, where the interstitial takes it at
         // creation, so the id is copied into the load function.
         return LoadTarget{[&ad, id] { ad.load({}, id); }, [&ad] { return ad.isLoaded(); },
                           [&ad](std::function<void()> h) { ad.onLoaded(std::move(h)); },
                           [&ad](std::function<void(const std::string&)> h) { ad.onFailedToLoad(std::move(h)); }};
     },
     &AdSettings::rewardedId},
};

TEST_F(HouseAds, LoadCompletesAfterItsDelayAndFiresLoadedOnceToEverySubscriber) {
    for (const Loadable& row : kLoadables) {
        SCOPED_TRACE(row.name);
        const AdSettings s = testSettings();
        start(s);
        const LoadTarget ad = row.make(ads(), s.*row.servedId);
        call(ad.load);
        // Subscribing after the load call loses nothing, since the outcome is delivered in a later
        // frame.
        ad.onLoaded(noting("first"));
        ad.onLoaded(noting("second"));
        ad.onFailed([this](const std::string& m) { note("failed " + m); });
        call(ad.load);  // joins the load under way
        // Three frames are 0.75 s of the 1 s load delay; the fourth completes it.
        frames(3);
        EXPECT_FALSE(ad.isLoaded());
        EXPECT_TRUE(events.empty());
        frames(1);
        EXPECT_TRUE(ad.isLoaded());
        EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
        // Twice the load delay again: had the second load call started a load of its own, its
        // events would show up here.
        frames(8);
        EXPECT_EQ(events.size(), 2u);
    }
}

TEST_F(HouseAds, LoadsThatCannotFillFailWithAMessage) {
    struct Case {
        double fillRate;
        const char* adUnit;  // null: the served one
        const char* message;
    };
    // The unknown units come with a fill rate of 1, so their failure can't be put down to a missed
    // fill.
    const Case cases[] = {
        {0.0, nullptr, "no fill for ad unit"},
        {1.0, "someone-elses/unit", "unknown ad unit 'someone-elses/unit'"},
        {1.0, "", "unknown ad unit ''"},
    };
    for (const Loadable& row : kLoadables) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(row.name) + " fill " + std::to_string(c.fillRate) + " unit " + (c.adUnit ? c.adUnit : "(served)"));
            AdSettings s = testSettings();
            s.primaryFillRate = c.fillRate;
            start(s);
            const LoadTarget ad = row.make(ads(), c.adUnit ? c.adUnit : s.*row.servedId);
            call(ad.load);
            ad.onLoaded(noting("loaded"));
            ad.onFailed([this](const std::string& m) { note("failed: " + m); });
            frames(8);
            // Exactly one event, and the prefix checked next shows it was the failure and not
            // "loaded".
            ASSERT_EQ(events.size(), 1u);
            EXPECT_NE(events[0].find(std::string("failed: ") + c.message), std::string::npos) << events[0];
            EXPECT_FALSE(ad.isLoaded());
        }
    }
}

TEST_F(HouseAds, AdsRunInRealTimeWhileTheGameIsPaused) {
    start(testSettings());
    engine().time().timeScale = 0.0f;
    auto& ad = ads().primary().createInterstitial("house/interstitial");
    ad.load({});
    ads().video().initialize("house-video", false);
    // One second of real time covers both waits: four frames for the interstitial, two for the
    // video.
    frames(4);
    EXPECT_TRUE(ad.isLoaded());
    EXPECT_TRUE(ads().video().isReady());
    ads().video().show("rewardedVideo", {});
    // The video lasts 2 s, eight frames, and leaves the screen by itself even though game time is
    // frozen.
    frames(8);
    EXPECT_FALSE(stage().screen().video.has_value());
}

TEST_F(HouseAds, FillDrawsRepeatForASeedAndDifferAcrossSeeds) {
    // Returns one letter per load, L for filled and F for failed. Each run starts a new engine so
    // that the draws begin again from the seed, and with no load delay every load is settled by
    // the single frame that follows it.
    const auto outcomes = [this](std::uint64_t seed) {
        AdSettings s = testSettings();
        s.primaryLoadDelay = 0.0f;
        s.primaryFillRate = 0.5;
        s.seed = seed;
        start(s);
        auto& ad = ads().primary().createInterstitial(s.interstitialId);
        std::string seen;
        ad.onLoaded([&] { seen += 'L'; });
        ad.onFailedToLoad([&](const std::string&) { seen += 'F'; });
        for (int i = 0; i < 48; ++i) {
            ad.load({});
            frames(1);
        }
        return seen;
    };
    const std::string first = outcomes(7);
    ASSERT_EQ(first.size(), 48u);
    // Both letters must occur, or the comparisons below would hold or fail without saying anything
    // about the draws.
    EXPECT_NE(first.find('L'), std::string::npos);
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_EQ(outcomes(7), first);
    // At a fill rate of one half, two independent runs of 48 draws agree by chance about once in
    // 2^48.
    EXPECT_NE(outcomes(8), first);
}

TEST_F(HouseAds, InterstitialShownThenClosedFiresClosedOnce) {
    start(testSettings());
    auto& ad = ads().primary().createInterstitial("house/interstitial");
    ad.onClosed(noting("closed"));
    ad.onClosed(noting("closed too"));
    ad.load({});
    frames(4);
    ASSERT_TRUE(ad.isLoaded());

    call([&] { ad.show(); });
    // Showing uses up the loaded ad; another showing needs another load.
    EXPECT_FALSE(ad.isLoaded());
    auto card = stage().screen().interstitial;
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->title, "Try the Volt GT");
    EXPECT_EQ(card->body, "1500$ in the garage");
    EXPECT_FALSE(card->canClose);
    EXPECT_FALSE(stage().closeInterstitial());  // its close button is not there yet

    // The close button comes after 0.5 s, two frames.
    frames(2);
    EXPECT_TRUE(stage().screen().interstitial->canClose);
    EXPECT_TRUE(events.empty());
    // Closing clears the screen at once, but the closed event waits for the next frame, so the
    // list is still empty after this call and after the refused second close.
    call([&] { EXPECT_TRUE(stage().closeInterstitial()); });
    EXPECT_FALSE(stage().screen().interstitial.has_value());
    EXPECT_FALSE(stage().closeInterstitial());
    EXPECT_TRUE(events.empty());
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "closed too"}));
    frames(6);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(HouseAds, ShowingWhatHasNotLoadedPutsNothingOnTheScreen) {
    start(testSettings());
    auto& ad = ads().primary().createInterstitial("house/interstitial");
    ad.onClosed(noting("closed"));
    ad.show();
    ads().primary().rewardedVideo().show();
    frames(4);
    EXPECT_FALSE(stage().screen().interstitial.has_value());
    EXPECT_FALSE(stage().screen().video.has_value());
    EXPECT_TRUE(events.empty());
    // One warning for each of the two ads shown too early.
    EXPECT_EQ(log().count(eng::LogLevel::Warning, "before it loaded"), 2);
}

// With no load delay and no wait for the close button, each step takes a single frame. Loaded
// arrives in frame 1, the ad is shown and closed between frames, closed arrives in frame 2, and
// the load made by that handler reports in frame 3, not within the delivery that is still going
// on.
TEST_F(HouseAds, AHandlerThatLoadsAgainGetsItsEventInALaterFrame) {
    AdSettings s = testSettings();
    s.primaryLoadDelay = 0.0f;
    s.interstitialCloseAfter = 0.0f;
    s.frequencyCap = 0.0f;  // the reload right after the close must fill
    start(s);
    auto& ad = ads().primary().createInterstitial(s.interstitialId);
    int frame = 0;
    std::vector<std::pair<std::string, int>> seen;
    ad.onLoaded([&] {
        note("loaded");
        seen.push_back({"loaded", frame});
    });
    ad.onClosed([&] {
        note("closed");
        seen.push_back({"closed", frame});
        // Wrapped in call() so that a loaded event fired from inside load() would count as
        // misplaced.
        call([&] { ad.load({}); });
    });
    ad.load({});
    const auto frame1 = [&] {
        // Counted up before the frame runs, so the handlers record the number of the frame they
        // are called in.
        ++frame;
        frames(1);
    };
    frame1();
    ad.show();
    stage().closeInterstitial();
    frame1();
    frame1();
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"loaded", 1}, {"closed", 2}, {"loaded", 3}}));
}

TEST_F(HouseAds, BannerCreatedHiddenStaysHiddenUntilShown) {
    start(testSettings());
    auto& top = ads().primary().createBanner("house/banner", BannerSize::Standard, BannerPosition::Top);
    auto& bottom = ads().primary().createBanner("house/banner", BannerSize::Standard, BannerPosition::Bottom);
    top.load({});
    bottom.load({});
    // Three times the load delay, so both banners have filled and only being hidden keeps them off
    // the screen.
    frames(12);
    EXPECT_FALSE(top.isShown());
    EXPECT_FALSE(bottom.isShown());
    EXPECT_TRUE(stage().screen().banners.empty());

    // A filled banner appears with the call itself; no frame runs before the strip is read.
    top.show();
    EXPECT_TRUE(top.isShown());
    auto strips = stage().screen().banners;
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].position, BannerPosition::Top);
    EXPECT_EQ(strips[0].text, "Try the Volt GT \u2014 1500$ in the garage");
    frames(12);
    EXPECT_EQ(stage().screen().banners.size(), 1u);
    EXPECT_FALSE(bottom.isShown());

    top.hide();
    EXPECT_FALSE(top.isShown());
    EXPECT_TRUE(stage().screen().banners.empty());
}

TEST_F(HouseAds, BannerShownBeforeItLoadsAppearsWhenItFillsAndNeverWithoutAFill) {
    for (const double fillRate : {1.0, 0.0}) {
        SCOPED_TRACE(fillRate);
        AdSettings s = testSettings();
        s.primaryFillRate = fillRate;
        start(s);
        auto& banner = ads().primary().createBanner("house/banner", BannerSize::Standard, BannerPosition::Bottom);
        banner.show();
        banner.load({});
        frames(3);
        EXPECT_TRUE(stage().screen().banners.empty());
        frames(1);
        EXPECT_EQ(stage().screen().banners.size(), fillRate > 0 ? 1u : 0u);
        // isShown() tells what the game asked for, not what is drawn, so it holds without a fill
        // too.
        EXPECT_TRUE(banner.isShown());
    }
}

TEST_F(HouseAds, ShownBannerTurnsToTheNextCreativeAtEachRefresh) {
    AdSettings s = testSettings();
    s.bannerRefresh = 2.0f;
    start(s);
    auto& banner = ads().primary().createBanner("house/banner", BannerSize::Standard, BannerPosition::Top);
    banner.load({});
    frames(4);
    // These 3 s exceed the 2 s refresh, so a clock running while hidden would have turned the
    // creative already.
    frames(12);  // hidden: the refresh clock does not run
    banner.show();
    EXPECT_EQ(stage().screen().banners.at(0).text, "Try the Volt GT \u2014 1500$ in the garage");
    // Seven frames are 1.75 s on the screen; the eighth completes the 2 s and turns the creative.
    frames(7);
    EXPECT_EQ(stage().screen().banners.at(0).text, "Try the Volt GT \u2014 1500$ in the garage");
    frames(1);
    EXPECT_EQ(stage().screen().banners.at(0).text, "Level 7: Cloud Bridge \u2014 can you get 3 stars?");
}

// A shown banner is filled on menus and panels only: while the player drives it keeps its place
// (it is still shown, and back at once on the next panel) but nothing is drawn, and its refresh
// waits. The settings can allow it over the driving view.
TEST_F(HouseAds, ABannerIsNotDrawnWhileThePlayerDrives) {
    for (bool whileDriving : {false, true}) {
        SCOPED_TRACE(whileDriving ? "allowed while driving" : "shipped");
        AdSettings s = testSettings();
        s.bannerRefresh = 2.0f;
        s.bannersWhileDriving = whileDriving;
        start(s);
        auto& banner = ads().primary().createBanner("house/banner", BannerSize::Standard, BannerPosition::Top);
        banner.load({});
        banner.show();
        frames(4);
        ASSERT_EQ(stage().screen().banners.size(), 1u);
        // The networks read this flag through the function given to them in start(), so the screen
        // changes without a frame in between.
        driving = true;
        EXPECT_EQ(stage().screen().banners.size(), whileDriving ? 1u : 0u);
        EXPECT_TRUE(banner.isShown()) << "the placement stays";
        // Longer than one refresh of 2 s but shorter than two: a banner drawn throughout turns
        // exactly once, and one that waits keeps its first creative.
        frames(12);  // three seconds of driving
        // Also needed for the next round, as start() leaves the flag as it was.
        driving = false;
        ASSERT_EQ(stage().screen().banners.size(), 1u) << "the pause panel has its banner at once";
        EXPECT_EQ(stage().screen().banners.at(0).text,
                  whileDriving ? "Level 7: Cloud Bridge \u2014 can you get 3 stars?" : "Try the Volt GT \u2014 1500$ in the garage")
            << "the refresh counts the seconds on the screen only";
    }
}

}  // namespace

// A full-screen ad covers the game as a phone's ad covers the app: game time stands still under
// it while real time runs on, and the game goes on once it is closed.
TEST_F(HouseAds, GameTimeStandsStillUnderAFullScreenAd) {
    start(testSettings());
    auto& ad = ads().primary().createInterstitial("house/interstitial");
    ad.load({});
    frames(4);
    ASSERT_TRUE(ad.isLoaded());
    call([&] { ad.show(); });
    frames(1);  // the stage is seen covering the screen in this frame's input phase
    // Both clocks are read only after that frame, so the exact comparison below covers frames that
    // ran entirely under the ad.
    const double game = engine().time().time, real = engine().time().unscaledTime;
    frames(4);
    EXPECT_EQ(engine().time().time, game);
    EXPECT_GT(engine().time().unscaledTime, real);
    // Five frames have passed since the showing, more than the two the close button needs.
    call([&] { EXPECT_TRUE(stage().closeInterstitial()); });
    frames(2);
    EXPECT_GT(engine().time().time, game);
}
