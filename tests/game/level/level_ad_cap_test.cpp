// The level scene on the game's own house ad networks with the shipped settings, but for a player
// past the grace period and a 90 s cap, so the tests stay short: the pause asks for an ad every
// time, and the networks' frequency cap lets one through per 90 s of real time.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/ads/ad_networks.h"
#include "engine/platform/ads/interstitial_ad.h"
#include "game/level/gameplay_handler.h"
#include "game/services/ads_manager.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

class LevelAdCap : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        eng::Log quiet;
        quiet.setEchoToStderr(false);
        adSettings = eng::loadAdSettings(TARVOLT_SOURCE_DIR "/assets/ads/networks.json", quiet);
        adSettings->graceSeconds = 0.0f;
        adSettings->frequencyCap = 90.0f;
        makeEngine("", true);
        // Every full-screen ad that goes on the screen, counted at the end of each frame.
        engine().setPhaseObserver([this](eng::FramePhase p) {
            if (p != eng::FramePhase::Render) return;
            const auto screen = stage().screen();
            const bool interstitial = screen.interstitial.has_value(), video = screen.video.has_value();
            interstitials += interstitial && !interstitialUp_;
            videos += video && !videoUp_;
            interstitialUp_ = interstitial;
            videoUp_ = video;
        });
        loadLevel(0);
    }
    eng::HouseAdStage& stage() const { return *engine().get<eng::AdNetworks>().houseStage(); }
    game::AdsManager& ads() const { return game::AdsManager::Instance(engine()); }
    bool paused() const { return shown("Canvas/PausePanel"); }
    // What the player does about a full-screen ad: waits for its close button and closes it.
    void closeWhatIsShown() {
        ASSERT_TRUE(runUntil([&] { return stage().screen().interstitial && stage().screen().interstitial->canClose; }, 200));
        ASSERT_TRUE(stage().closeInterstitial());
        frames(2);
    }

    int interstitials = 0;
    int videos = 0;

private:
    bool interstitialUp_ = false, videoUp_ = false;
};

TEST_F(LevelAdCap, PausingTwiceInARowShowsOneInterstitialNotTwo) {
    // The interstitial loads first; the video network is not ready yet, so the pause falls back to it.
    ASSERT_TRUE(runUntil([&] { return ads().interstitial && ads().interstitial->isLoaded(); }, 200));
    ASSERT_FALSE(engine().get<eng::AdNetworks>().video().isReady());

    act("tap Escape");
    ASSERT_TRUE(paused());
    EXPECT_EQ(interstitials, 1);
    closeWhatIsShown();
    act("tap Escape");
    ASSERT_FALSE(paused());
    runGame(1.0);

    act("tap Escape");  // the second pause, seconds after the first ad
    ASSERT_TRUE(paused());
    frames(30 * 50);  // half a minute on the pause panel: the refused ask must not pop up later
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(videos, 0);

    // Once the 90 s have passed, a pause shows an ad again.
    frames(60 * 50);
    act("tap Escape");
    act("tap Escape");
    ASSERT_TRUE(paused());
    frames(5);
    EXPECT_EQ(interstitials + videos, 2);
}

// After a video, a pause before the next video is ready falls back to the interstitial: within the
// cap there is none to load, so the ask is remembered as the pending show and waits; it pops up
// nothing while the cap runs, and the loaded interstitial is held back until it has passed.
TEST_F(LevelAdCap, AnInterstitialAskedForWithinTheCapWaitsAndDoesNotPopUpLater) {
    auto& video = engine().get<eng::AdNetworks>().video();
    ASSERT_TRUE(runUntil([&] { return video.isReady() && ads().interstitial->isLoaded(); }, 2000));
    act("tap Escape");
    ASSERT_EQ(videos, 1);
    ASSERT_TRUE(runUntil([&] { return stage().skipVideo(); }, 500));
    act("tap Escape");
    ASSERT_FALSE(paused());

    act("tap Escape");  // before the next video is ready
    ASSERT_TRUE(paused());
    ASSERT_FALSE(video.isReady());
    EXPECT_TRUE(ads().showAdmobInsterstitial) << "the ask is remembered";
    frames(60 * 50);
    EXPECT_EQ(interstitials + videos, 1) << "nothing popped up within the cap";
    EXPECT_TRUE(ads().showAdmobInsterstitial);

    frames(40 * 50);  // the cap has passed: the held interstitial is there for the next ask
    EXPECT_EQ(interstitials + videos, 1);
    EXPECT_TRUE(ads().interstitial->isLoaded());
}

// The continue the player asks for is a rewarded video, never capped: it plays right after an
// unasked-for video and grants the continue. Declining the next offer asks for a video again,
// which the cap refuses.
TEST_F(LevelAdCap, TheRewardedContinuePlaysWithinTheCapAndTheDeclineThenShowsNothing) {
    auto& video = engine().get<eng::AdNetworks>().video();
    ASSERT_TRUE(runUntil([&] { return video.isReady(); }, 2000));
    act("tap Escape");
    ASSERT_EQ(videos, 1);
    ASSERT_TRUE(runUntil([&] { return stage().skipVideo(); }, 500));
    act("tap Escape");
    ASSERT_TRUE(runUntil([&] { return video.isReady(); }, 2000));

    level().currentLevel_Ttime = 0.01f;
    frames(2);
    ASSERT_TRUE(shown("Canvas/WatchVideoPanel"));
    const float timeLeft = level().currentLevel_Ttime;
    level().WatchVideoForRespawn();
    EXPECT_EQ(videos, 1);
    frames(1);
    EXPECT_EQ(videos, 2) << "the rewarded video plays";
    ASSERT_TRUE(runUntil([&] { return logged("info: Finished") == 1; }, 20 * 50));
    EXPECT_NEAR(level().currentLevel_Ttime, timeLeft + 30.0f, 0.1f);
    EXPECT_TRUE(shown("Canvas/GameplayPanel")) << "the level goes on";

    level().currentLevel_Ttime = 0.01f;  // fails again, and the player lets the offer run out
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/WatchVideoPanel/Card/Close"); }, 12 * 50));
    act("click Canvas/WatchVideoPanel/Card/Close");
    ASSERT_TRUE(shown("Canvas/LevelFailPanel"));
    frames(50);
    EXPECT_EQ(interstitials + videos, 2) << "the decline's video is within the cap";
}

}  // namespace
}  // namespace gametest
