// Full-screen videos of the house networks driven through real engine frames: the video network's
// readiness and show results, the rewarded video's events, and one full-screen ad at a time.
#include "tests/engine/platform/ads_house_fixture.h"

namespace {

using namespace ads_test;

// Plays the video network and the primary network's rewarded video through a real engine in frames
// of exactly 0.25 s, so delays can be checked to the frame: loading takes two frames or four, a
// video eight, and skipping opens after four. Each test calls start(), then initialises or loads,
// runs frames until ready, shows, and runs on to the outcome. Calls change the screen at once, but
// results and events arrive in a later frame; note() counts those that come elsewhere and the
// fixture fails on them at teardown.
TEST_F(HouseAds, VideoBecomesReadyAfterInitialisingAndItsDelay) {
    struct Case {
        const char* gameId;
        bool initialised;
        double fillRate;
        bool test;
        bool ready;
    };
    // Two separate reasons for never being ready: an unknown or empty game id, which is refused
    // and logged, and a fill rate of 0, which initialises normally and stays quiet.
    const Case cases[] = {
        {"house-video", true, 1.0, false, true},
        {"house-video", true, 0.0, false, false},
        {"house-video", true, 0.0, true, true},  // test mode always fills
        {"someone-elses-game", false, 1.0, false, false},
        {"", false, 1.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gameId) + " fill " + std::to_string(c.fillRate) + (c.test ? " test" : ""));
        AdSettings s = testSettings();
        s.videoFillRate = c.fillRate;
        // Builds a new engine and new networks for each case, so readiness and log counts start
        // from nothing.
        start(s);
        auto& video = ads().video();
        EXPECT_FALSE(video.isInitialized());
        video.initialize(c.gameId, c.test);
        EXPECT_EQ(video.isInitialized(), c.initialised);
        EXPECT_EQ(log().count(eng::LogLevel::Error, "is unknown"), c.initialised ? 0 : 1);
        EXPECT_FALSE(video.isReady());
        // One frame is 0.25 s of the 0.5 s load delay; the second completes it.
        frames(1);
        EXPECT_FALSE(video.isReady());
        frames(1);
        EXPECT_EQ(video.isReady(), c.ready);
        // Five more seconds: a ready video does not expire, and one without fill does not turn up
        // late.
        frames(20);
        EXPECT_EQ(video.isReady(), c.ready);
    }
}

TEST_F(HouseAds, VideoInitialisedTwiceKeepsTheFirstGameId) {
    start(testSettings());
    ads().video().initialize("house-video", false);
    // This id would log an error if it were looked at, so the zero errors below show that the
    // second call is ignored. Being ready after two frames shows that it does not restart the
    // delay either.
    ads().video().initialize("someone-elses-game", false);
    frames(2);
    EXPECT_TRUE(ads().video().isReady());
    EXPECT_EQ(log().count(eng::LogLevel::Error), 0);
}

TEST_F(HouseAds, VideoShowingReportsHowItEnded) {
    struct Case {
        const char* name;
        bool waitUntilReady;
        std::function<void(HouseAds&)> play;  // from the show on
        int framesToResult;                   // frames after the show until the result arrives
        ShowResult result;
    };
    // A 2 s video ends in frame 8. The skip is made between frames 4 and 5, so its result arrives
    // in frame 5. A video that is not ready fails in frame 1, not inside show() itself.
    const Case cases[] = {
        {"watched to the end", true, [](HouseAds&) {}, 8, ShowResult::Finished},
        {"skipped after skip-after", true,
         [](HouseAds& t) {
             // Three frames are 0.75 s, still short of the 1 s before skipping is allowed; the
             // fourth reaches it exactly.
             t.frames(3);
             EXPECT_FALSE(t.stage().screen().video->canSkip);
             EXPECT_FALSE(t.stage().skipVideo());
             t.frames(1);
             EXPECT_TRUE(t.stage().screen().video->canSkip);
             t.call([&] { EXPECT_TRUE(t.stage().skipVideo()); });
             // The picture goes at once, one frame before the result is reported.
             EXPECT_FALSE(t.stage().screen().video.has_value());
         },
         5, ShowResult::Skipped},
        {"not ready", false, [](HouseAds&) {}, 1, ShowResult::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(testSettings());
        auto& video = ads().video();
        video.initialize("house-video", false);
        if (c.waitUntilReady) frames(2);
        std::vector<ShowResult> results;
        long long resultFrame = -1;
        const long long shownAt = frameNo();
        // call() marks any event that arrives during show() as misplaced, which also covers the
        // immediate failure of the case that is not ready.
        call([&] {
            video.show("rewardedVideo", [&](ShowResult r) {
                note("result");
                results.push_back(r);
                resultFrame = frameNo();
            });
        });
        // Holds for all cases: showing uses up the ready video, and in the last case there was
        // none.
        EXPECT_FALSE(video.isReady());
        if (c.waitUntilReady) {
            const auto card = stage().screen().video;
            ASSERT_TRUE(card.has_value());
            EXPECT_EQ(card->placement, "rewardedVideo");
            EXPECT_FLOAT_EQ(card->secondsLeft, 2.0f);
            EXPECT_FLOAT_EQ(card->skipIn, 1.0f);
        }
        c.play(*this);
        // Tops every case up to 12 frames after the show, whatever play() has used: 12 for the
        // watched video, 8 more after the skip. That is long enough for a result delivered twice
        // to be noticed.
        frames(static_cast<int>(shownAt + 12 - frameNo()));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
        EXPECT_EQ(resultFrame - shownAt, c.framesToResult);
        EXPECT_FALSE(stage().screen().video.has_value());
    }
}

TEST_F(HouseAds, VideoNetworkGetsTheNextVideoReadyAfterAShowing) {
    start(testSettings());
    auto& video = ads().video();
    video.initialize("house-video", false);
    frames(2);
    // An empty callback is accepted; the result is then simply not reported.
    video.show("rewardedVideo", {});
    frames(8);  // played to the end
    // The next load starts when the showing ends, not when it begins, so it takes another two
    // frames from here.
    EXPECT_FALSE(video.isReady());
    frames(2);
    EXPECT_TRUE(video.isReady());
}

TEST_F(HouseAds, RewardedVideoRaisesOpeningStartedRewardedClosedInOrder) {
    struct Case {
        bool skip;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, {"loaded", "opening", "started", "rewarded 50 coins", "closed"}},
        {true, {"loaded", "opening", "started", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skip ? "skipped" : "watched");
        start(testSettings());
        auto& video = ads().primary().rewardedVideo();
        // The primary network has one rewarded video and returns the same object each time, so
        // handlers set on it persist.
        EXPECT_EQ(&video, &ads().primary().rewardedVideo());
        video.onLoaded(noting("loaded"));
        video.onFailedToLoad([this](const std::string& m) { note("failed " + m); });
        video.onOpening(noting("opening"));
        video.onStarted(noting("started"));
        video.onRewarded([this](const eng::AdReward& r) { note("rewarded " + std::to_string(int(r.amount)) + " " + r.type); });
        video.onClosed(noting("closed"));
        video.load({}, "house/rewarded");
        // The primary network's load delay is 1 s, four frames.
        frames(4);
        ASSERT_TRUE(video.isLoaded());

        call([&] { video.show(); });
        // Still only "loaded": opening and started wait for the next frame, where both arrive
        // together.
        EXPECT_EQ(events.size(), 1u);
        ASSERT_TRUE(stage().screen().video.has_value());
        // The card shows no reward until it has been earned.
        EXPECT_FALSE(stage().screen().video->reward.has_value());
        frames(1);
        EXPECT_EQ(events.size(), 3u);
        if (c.skip) {
            // With the frame already run this makes four, the first moment at which a skip is
            // accepted.
            frames(3);
            call([&] { EXPECT_TRUE(stage().skipVideo()); });
        } else {
            frames(7);
            EXPECT_EQ(events.size(), 4u);  // rewarded in the frame the video ends
            // Unlike the video network's, this video stays on the screen after its end, showing
            // the reward, until closeVideo() is called. "closed" therefore comes apart from
            // "rewarded".
            const auto card = stage().screen().video;
            ASSERT_TRUE(card.has_value());
            EXPECT_TRUE(card->ended);
            EXPECT_FLOAT_EQ(card->secondsLeft, 0.0f);
            ASSERT_TRUE(card->reward.has_value());
            EXPECT_EQ(card->reward->type, "coins");
            EXPECT_DOUBLE_EQ(card->reward->amount, 50.0);
            // Once ended it can no longer be skipped, so an earned reward cannot turn into a
            // skipped showing.
            EXPECT_FALSE(stage().skipVideo());
            call([&] { EXPECT_TRUE(stage().closeVideo()); });
        }
        EXPECT_FALSE(stage().screen().video.has_value());
        // Gives "closed" a frame to arrive in, and further frames in which a stray extra event
        // would show up.
        frames(4);
        EXPECT_EQ(events, c.events);
        // A load is good for one showing, whether it was watched or skipped.
        EXPECT_FALSE(video.isLoaded());
    }
}

TEST_F(HouseAds, OneFullScreenAdAtATime) {
    start(testSettings());
    auto& interstitial = ads().primary().createInterstitial("house/interstitial");
    auto& rewarded = ads().primary().rewardedVideo();
    interstitial.load({});
    rewarded.load({}, "house/rewarded");
    ads().video().initialize("house-video", false);
    // Enough for the slower loads of the primary network, so all three ads are ready and only the
    // busy screen can stop one.
    frames(4);
    rewarded.onOpening(noting("opening"));

    // The first to ask gets the screen. The rewarded video is turned away without any event, while
    // the video network reports a failure to its callback.
    interstitial.show();
    rewarded.show();
    // Starts as a value the test does not expect, so Failed below must have come from the
    // callback.
    ShowResult result = ShowResult::Finished;
    ads().video().show("video", [&](ShowResult r) {
        note("video result");
        result = r;
    });
    frames(1);
    // The exact list also shows that the refused rewarded video never raised "opening".
    EXPECT_EQ(events, (std::vector<std::string>{"video result"}));
    EXPECT_EQ(result, ShowResult::Failed);
    EXPECT_TRUE(rewarded.isLoaded());     // kept for later
    EXPECT_TRUE(ads().video().isReady());  // kept for later
    EXPECT_TRUE(stage().screen().interstitial.has_value());
    EXPECT_FALSE(stage().screen().video.has_value());
}

}  // namespace
