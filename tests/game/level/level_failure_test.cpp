// Failing a level by a fall or by the clock, the continue offer with its countdown, the rewarded
// continue through the scripted video network, the respawn at the nearest coin, and the way to the
// level-failed panel.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/platform/ads/scripted_primary_network.h"
#include "engine/platform/ads/scripted_video_network.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/level/gameplay_handler.h"
#include "game/level/level_failed_rewarded_video.h"
#include "game/level/watch_video_handler.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

constexpr const char* kOffer = "Canvas/WatchVideoPanel";
constexpr const char* kWatch = "click Canvas/WatchVideoPanel/Card/Watch";
constexpr const char* kClose = "Canvas/WatchVideoPanel/Card/Close";
constexpr const char* kNoVideo = "Canvas/WatchVideoPanel/Card/NoVideo";
constexpr const char* kFailPanel = "Canvas/LevelFailPanel";
constexpr const char* kFinishVolume = "Finish/EndVolume";

// Brings a level to the continue offer and checks the state that a fall and a spent clock have in
// common.
class LevelFailure : public LevelFixture {
protected:
    // Level 0, a moment after the start, with the vehicle dropped from just above the fail volume
    // straight under coin `coin`, so that coin is the nearest by far.
    void fallUnder(size_t coin) {
        // ASSERT_TRUE below returns from this helper only, not from the calling test. It also
        // needs the helper to return void.
        loadLevel(0);
        frames(10);
        const eng::vec3 c = level().coins.at(coin)->transform().position();
        teleport({c.x, failVolumeTop() + 2.0f, c.z});
        ASSERT_TRUE(runUntil([&] { return shown(kOffer); }, 60)) << "the fall offers no continue";
    }
    // The object's position is taken as the middle of the volume, with 10 m from there to its top;
    // a resized volume needs a new number here.
    float failVolumeTop() { return object("SkyRunData/FailVolume").transform().position().y + 10.0f; }
    game::WatchVideoHandler& countdown() { return *object(kOffer).getComponent<game::WatchVideoHandler>(); }
    // Holds for as long as the offer stands, whatever caused the failure. The fall flag is left to
    // the callers, since running out of time does not set it.
    void expectFrozenOffer() {
        EXPECT_TRUE(shown(kOffer));
        EXPECT_FALSE(shown("Canvas/GameplayPanel"));
        EXPECT_FALSE(shown(kFinishVolume)) << "the level cannot be completed while failed";
        EXPECT_TRUE(body().isKinematic());
    }
};

TEST_F(LevelFailure, FallFreezesTheVehicleAndAWatchedVideoRespawnsItAtTheNearestCoin) {
    fallUnder(4);
    expectFrozenOffer();
    EXPECT_TRUE(player().isfall);
    EXPECT_TRUE(player().grounded) << "a fail volume counts as ground: no airborne pull after a fall";
    EXPECT_EQ(timeScale(), 1.0f) << "failing does not stop the game";
    const eng::vec3 fellAt = vehicle().transform().position();
    const float timerBefore = level().currentLevel_Ttime;
    runGame(1.0);
    EXPECT_EQ(vehicle().transform().position(), fellAt) << "a frozen vehicle stays where it is";
    // One second has been run; the 0.9 leaves a margin of 0.1 s for frame rounding.
    EXPECT_LT(level().currentLevel_Ttime, timerBefore - 0.9f) << "the level's count-down keeps running in the offer";

    eng::GameObject& coin = *level().coins.at(4);
    const eng::vec3 coinWas = coin.transform().position();
    // Readiness must be set before the click: with no video ready, the click leads to the notice
    // instead of a show.
    videoAds().setReady(true);
    act(kWatch);
    EXPECT_EQ(videoAds().calls().back(), "show rewardedVideo");
    // Read after the frame of the click and before the frame that reports the result, so exactly
    // one frame of count-down lies between this value and the check below.
    const float timerAtClick = level().currentLevel_Ttime;
    frames(1);  // the network reports the finished video
    EXPECT_EQ(logged("info: Finished"), 1);
    EXPECT_FALSE(shown(kOffer));
    EXPECT_TRUE(shown("Canvas/GameplayPanel"));
    EXPECT_TRUE(shown(kFinishVolume)) << "the continue makes the finish reachable again";
    EXPECT_FALSE(body().isKinematic());
    EXPECT_FALSE(player().isfall);
    // The continue adds 30 s and the one frame takes off 0.02 s: 50 s at the click would become
    // 79.98 s.
    EXPECT_NEAR(level().currentLevel_Ttime, timerAtClick + 30.0f - kFrame, 1e-3f);
    EXPECT_EQ(coin.transform().position(), coinWas + eng::vec3(0.0f, 3.0f, 0.0f)) << "the chosen coin is lifted";
    EXPECT_NEAR(glm::distance(vehicle().transform().position(), coinWas + eng::vec3(0.0f, 3.0f, 0.0f)), 0.0f, 0.05f);
    const eng::quat r = vehicle().transform().rotation();
    // A quaternion and its negative are the same rotation, so the absolute value is compared; 1
    // means no rotation at all.
    EXPECT_NEAR(std::abs(r.w), 1.0f, 1e-3f) << "the respawned vehicle stands upright, facing forward";

    runGame(2.0);
    EXPECT_FALSE(shown(kOffer)) << "the respawned vehicle lands on the track";
    EXPECT_NEAR(vehicle().transform().position().y, coinWas.y, 2.0f);

    // A second fall offers the continue again, with a fresh 10 s.
    teleport({coinWas.x, failVolumeTop() - 1.0f, coinWas.z});
    // The vehicle starts 1 m below the top, already inside the volume, so five frames are enough.
    // They last 0.1 s, which is why a fresh offer must still show more than 9.9 s.
    ASSERT_TRUE(runUntil([&] { return shown(kOffer); }, 5));
    EXPECT_GT(countdown().totalTime, 9.9f);
}

TEST_F(LevelFailure, RespawnTiesGoToTheLaterCoinAndCollectedCoinsCount) {
    fallUnder(0);
    // Far from the track, coins at 5, 3 and 3 metres from the frozen vehicle; the third is collected.
    const eng::vec3 p{600.0f, 10.0f, 600.0f};
    // The body is kinematic after the fall, so the vehicle stays at this spot while the distances
    // to the coins are set up around it.
    vehicle().transform().setPosition(p);
    auto& coins = level().coins;
    ASSERT_GE(coins.size(), 3u);
    coins[0]->transform().setPosition(p + eng::vec3(5.0f, 0.0f, 0.0f));
    coins[1]->transform().setPosition(p + eng::vec3(0.0f, 0.0f, 3.0f));
    coins[2]->transform().setPosition(p + eng::vec3(0.0f, 0.0f, -3.0f));
    // Inactive is how a collected coin looks to the respawn; it must still be a candidate, and
    // here it must even win the tie.
    coins[2]->setActive(false);
    frames(1);
    videoAds().setReady(true);
    act(kWatch);
    frames(1);
    ASSERT_FALSE(shown(kOffer));
    // Coins 1 and 2 tie at 3 m and the later one wins: it lies at (600, 10, 597) and is lifted by
    // 3 m to (600, 13, 597).
    const eng::vec3 chosen = p + eng::vec3(0.0f, 3.0f, -3.0f);
    EXPECT_EQ(coins[2]->transform().position(), chosen);
    EXPECT_EQ(coins[1]->transform().position(), p + eng::vec3(0.0f, 0.0f, 3.0f)) << "only the chosen coin moves";
    EXPECT_NEAR(glm::distance(vehicle().transform().position(), chosen), 0.0f, 0.05f);
}

TEST_F(LevelFailure, SkippedVideoChangesNothing) {
    fallUnder(2);
    const eng::vec3 fellAt = vehicle().transform().position();
    videoAds().setReady(true);
    videoAds().scriptShowResult(eng::ShowResult::Skipped);
    act(kWatch);
    // Both clocks are read after the click's frame, so the five frames below must lower each of
    // them; an unwanted 30 s would push the level's clock above its earlier value.
    const float offerLeft = countdown().totalTime;
    const float timerLeft = level().currentLevel_Ttime;
    frames(5);
    // An exact count of one over five frames also shows that the result is reported once, not
    // every frame.
    EXPECT_EQ(logged("info: Skipped"), 1);
    expectFrozenOffer();
    EXPECT_TRUE(player().isfall);
    EXPECT_EQ(vehicle().transform().position(), fellAt);
    EXPECT_LT(level().currentLevel_Ttime, timerLeft) << "no time was added";
    EXPECT_LT(countdown().totalTime, offerLeft) << "the offer keeps counting down";
}

TEST_F(LevelFailure, NoVideoReadyShowsTheNoticeASecondLater) {
    fallUnder(2);
    const eng::vec3 fellAt = vehicle().transform().position();
    EXPECT_FALSE(shown(kNoVideo));
    // The count is compared with its value before the click, so the check does not depend on shows
    // made earlier. No video is made ready in this test.
    const int shows = videoAds().shows();
    act(kWatch);
    // With the click's own frame, roughly 0.92 s have passed here, and about 1.12 s after the next
    // run, so the two checks lie on either side of the 1 s wait.
    runGame(0.9);
    EXPECT_FALSE(shown(kNoVideo)) << "the notice waits 1 s of game time";
    runGame(0.2);
    EXPECT_TRUE(shown(kNoVideo));
    EXPECT_EQ(videoAds().shows(), shows) << "nothing is shown when no video is ready";
    expectFrozenOffer();
    EXPECT_EQ(vehicle().transform().position(), fellAt);
}

TEST_F(LevelFailure, TheOfferRunsOutAndItsCloseButtonLeadsToTheFailedPanel) {
    fallUnder(2);
    runGame(9.5);
    EXPECT_FALSE(shown(kClose)) << "the close button waits for the end of the offer";
    EXPECT_EQ(timeScale(), 1.0f);
    const float left = countdown().totalTime;
    EXPECT_NEAR(left, 0.5f, 2 * kFrame);
    // At 9.5 s the remainder sits right on the rounding edge, where 0.52 shows as 1 and 0.48 as 0.
    // The expected digit is therefore worked out from the value read, not fixed.
    EXPECT_EQ(object("Canvas/WatchVideoPanel/Card/Seconds").getComponent<eng::Text>()->text, left >= 0.5f ? "1" : "0");
    // The ring shows the share of the 10 s still left: 0.5 s gives a fill of 0.05.
    EXPECT_NEAR(object("Canvas/WatchVideoPanel/Card/Ring").getComponent<eng::Image>()->fillAmount(), left / 10.0f, 1e-6f);
    // About 25 frames remain of the offer; 40 leave room without hiding a late stop.
    ASSERT_TRUE(runUntil([&] { return timeScale() == 0.0f; }, 40)) << "the game stops when the offer runs out";
    EXPECT_TRUE(shown(kClose));
    EXPECT_FALSE(shown(kFailPanel));

    // Taken just before the click, so that only the ad shown by closing the offer is counted.
    const int interstitials = primaryAds().shows(eng::ScriptedAd::Interstitial);
    // The game stands at time scale 0 here, yet the click must still work: frames go on running
    // and handling input while game time does not pass.
    act(std::string("click ") + kClose);
    EXPECT_TRUE(shown(kFailPanel));
    EXPECT_FALSE(shown(kOffer));
    EXPECT_EQ(countdown().totalTime, 10.0f);
    EXPECT_EQ(primaryAds().shows(eng::ScriptedAd::Interstitial), interstitials + 1) << "closing the offer shows an ad";
    EXPECT_FALSE(primaryAds().banner(0).isShown()) << "and hides the banner";

    act("click Canvas/LevelFailPanel/Card/Restart");
    frames(1);
    EXPECT_EQ(timeScale(), 1.0f) << "the restarted level runs again";
    EXPECT_FALSE(shown(kFailPanel));
    // The panel's own flag is checked besides its visibility, because a hidden parent would make
    // it look closed even if it were still switched on.
    EXPECT_FALSE(level().levelFailPanel->activeSelf());
}

// The offer stops the game when it runs out; a video watched then must still continue the level:
// running at time scale 1, with the offer and its close button gone, and a later offer counting
// its full 10 s again.
TEST_F(LevelFailure, AVideoWatchedAfterTheOfferRanOutContinuesTheRunningLevelWithTheOfferClosed) {
    fallUnder(2);
    // The limit is 11 s in frames of 1/50 s, one second more than the offer lasts.
    ASSERT_TRUE(runUntil([&] { return timeScale() == 0.0f; }, 11 * 50));
    ASSERT_TRUE(shown(kClose));
    videoAds().setReady(true);
    act(kWatch);
    frames(1);
    EXPECT_FALSE(shown(kOffer));
    EXPECT_FALSE(body().isKinematic());
    EXPECT_EQ(timeScale(), 1.0f) << "the continue leaves the game running";
    // The offer is hidden already, so asking whether the button is shown would prove nothing; its
    // own flag decides whether it reappears with the next offer.
    EXPECT_FALSE(object(kClose).activeSelf()) << "the close button goes with the offer";
    EXPECT_TRUE(shown("Canvas/GameplayPanel"));
    const float timeLeft = level().currentLevel_Ttime;
    // runGame returns early when game time stands still, so a level left paused would fail the
    // next check instead of hanging the test.
    runGame(1.0);
    EXPECT_LT(level().currentLevel_Ttime, timeLeft - 0.5f) << "the level's timer runs again";

    const eng::vec3 c = level().coins.at(2)->transform().position();
    teleport({c.x, failVolumeTop() + 2.0f, c.z});
    ASSERT_TRUE(runUntil([&] { return shown(kOffer); }, 60)) << "a second fall offers a continue again";
    runGame(1.0);
    EXPECT_FALSE(shown(kClose)) << "with no close button until the new offer runs out";
    // A full 10 s less the second just run; a countdown carried over from the first offer would be
    // far below 9.
    EXPECT_NEAR(countdown().totalTime, 9.0f, 3 * kFrame);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(LevelFailure, RunningOutOfTimeFailsWithoutAFallAndTheContinueDoesNotRespawn) {
    loadLevel(0);
    frames(25);  // the vehicle settles and rolls nowhere: no input
    // 0.3 s last about 15 frames, half of the limit given to runUntil.
    level().currentLevel_Ttime = 0.3f;
    ASSERT_TRUE(runUntil([&] { return shown(kOffer); }, 30)) << "the clock ran out without a failure";
    expectFrozenOffer();
    EXPECT_FALSE(player().isfall);
    runGame(1.0);  // the failure repeats every frame while the time stays out; the offer is not reset
    // About 9 s are left if the offer counted down undisturbed; a reset on every repeated failure
    // would hold it near 10.
    EXPECT_LT(countdown().totalTime, 9.1f);
    const float remainder = level().currentLevel_Ttime;
    EXPECT_LE(remainder, 0.0f);
    const eng::vec3 stoppedAt = vehicle().transform().position();

    videoAds().setReady(true);
    act(kWatch);
    frames(1);
    EXPECT_FALSE(shown(kOffer));
    EXPECT_FALSE(body().isKinematic());
    // Two frames have run since the remainder was read, the click's and the one after it, but only
    // one is taken off: a spent clock is expected to stand still until the 30 s are added. A
    // remainder of 0 gives 29.98.
    EXPECT_NEAR(level().currentLevel_Ttime, remainder + 30.0f - kFrame, 1e-3f) << "30 s on top of what was left";
    EXPECT_NEAR(glm::distance(vehicle().transform().position(), stoppedAt), 0.0f, 0.05f)
        << "released where it stopped, not respawned";
    // With time on the clock again, the failure that repeated every frame must not bring the offer
    // back.
    runGame(1.0);
    EXPECT_FALSE(shown(kOffer));
}

// A button that plays the rewarded video itself, given each result of the video network.
struct DirectVideoCase {
    eng::ShowResult result;
    // Compared with whole log lines, so the severity prefix is part of the text.
    const char* logLine;
    // True when the result earns the continue: the offer closes, the finish is reachable again and
    // the body is released.
    bool continues;
    bool noticeShown;  // 1 s later
};

// The parameter interface is added on its own because LevelFixture already derives from
// testing::Test, which TestWithParam would bring in a second time.
class DirectRewardedVideo : public LevelFailure, public testing::WithParamInterface<DirectVideoCase> {};

TEST_P(DirectRewardedVideo, HandlesTheResult) {
    const DirectVideoCase c = GetParam();
    fallUnder(2);
    // Switched on first, so that finding it hidden a frame later is the new component's doing.
    object(kNoVideo).setActive(true);
    auto& button = object("Canvas/WatchVideoPanel/Card/Watch").addComponent<game::LevelFailedRewardedVideo>();
    // Must be set before the first frame runs, since the component is expected to hide the notice
    // by then.
    button.videoNotFoundText = &object(kNoVideo);
    frames(1);
    EXPECT_FALSE(shown(kNoVideo)) << "the notice starts hidden";
    videoAds().setReady(false);  // asked without a readiness test
    videoAds().scriptShowResult(c.result);
    // Called directly, not by a click, so the button's usual readiness test plays no part and only
    // the scripted result matters.
    button.ShowRewardedVideo();
    EXPECT_EQ(videoAds().calls().back(), "show rewardedVideo");
    frames(1);
    EXPECT_EQ(logged(c.logLine), 1) << c.logLine;
    EXPECT_EQ(!shown(kOffer), c.continues);
    EXPECT_EQ(shown(kFinishVolume), c.continues);
    EXPECT_EQ(body().isKinematic(), !c.continues);
    runGame(1.1);
    EXPECT_EQ(shown(kNoVideo), c.noticeShown);
}

// The result's name becomes the last part of the test name, so it must be unique among the cases
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Results, DirectRewardedVideo,
    testing::Values(DirectVideoCase{eng::ShowResult::Failed, "error: Video failed to show", false, true},
                    DirectVideoCase{eng::ShowResult::Skipped, "warning: Video was skipped - Do NOT reward the player", false, false},
                    DirectVideoCase{eng::ShowResult::Finished, "info: Video completed - Offer a reward to the player", true, false}),
    [](const testing::TestParamInfo<DirectVideoCase>& info) { return std::string(eng::showResultName(info.param.result)); });

}  // namespace
}  // namespace gametest
