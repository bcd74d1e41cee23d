// Failing a level by a fall or by the clock, the continue offer with its countdown, the rewarded
// continue through the scripted video network, the respawn at the nearest coin, and the way to the
// level-failed panel.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/platform/ads/ad_networks.h"
#include "engine/vehicle/drive_camera.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/platform/ads/scripted_primary_network.h"
#include "engine/platform/ads/scripted_video_network.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/flow/saved_keys.h"
#include "game/level/gameplay_handler.h"
#include "game/level/level_failed_rewarded_video.h"
#include "game/level/watch_video_handler.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

// Most of these are object paths for shown() and object(). kWatch is a whole input step for act(),
// already starting with "click ", so it can't be used as a path; kClose needs "click " put before
// it to be pressed.
constexpr const char* kOffer = "Canvas/WatchVideoPanel";
constexpr const char* kWatch = "click Canvas/WatchVideoPanel/Card/Watch";
constexpr const char* kClose = "Canvas/WatchVideoPanel/Card/Close";
constexpr const char* kNoVideo = "Canvas/WatchVideoPanel/Card/NoVideo";
constexpr const char* kSkipped = "Canvas/WatchVideoPanel/Card/Skipped";
constexpr const char* kRetry = "Canvas/WatchVideoPanel/Card/Retry";
constexpr const char* kFailPanel = "Canvas/LevelFailPanel";
constexpr const char* kFinishVolume = "Finish/EndVolume";

class LevelFailure : public LevelFixture {
protected:
    // Level 0, a moment after the start, with the vehicle dropped from just above the fail volume
    // straight under coin `coin`, so that coin is the nearest by far.
    void fallUnder(size_t coin) {
        // A freshly loaded scene for each call: references to objects of an earlier level don't
        // survive it.
        loadLevel(0);
        frames(10);
        const eng::vec3 c = level().coins.at(coin)->transform().position();
        // The car takes the coin's x and z but not its height. Falling 2 m takes about 0.64 s at
        // normal gravity, some 32 frames, so the 60 frames allowed below leave room to spare.
        teleport({c.x, failVolumeTop() + 2.0f, c.z});
        ASSERT_TRUE(runUntil([&] { return shown(kOffer); }, 60)) << "the fall offers no continue";
    }
    // The top is reckoned as a fixed 10 m above the object's position; a volume of another height
    // in the scene needs this number changed too.
    float failVolumeTop() { return object("SkyRunData/FailVolume").transform().position().y + 10.0f; }
    // Looked up afresh on each call, because a restart replaces the panel and its component.
    game::WatchVideoHandler& countdown() { return *object(kOffer).getComponent<game::WatchVideoHandler>(); }
    // The state shared by a fall and a run-out clock. These are EXPECTs, so one failed condition
    // doesn't hide the others.
    void expectFrozenOffer() {
        EXPECT_TRUE(shown(kOffer));
        EXPECT_FALSE(shown("Canvas/GameplayPanel"));
        EXPECT_FALSE(shown(kFinishVolume)) << "the level cannot be completed while failed";
        EXPECT_TRUE(body().isKinematic());
    }
};

// Follows one run from the fall through the frozen offer, the video, the respawn and the landing
// to a second fall. Values needed for comparison are saved before the step that changes them.
TEST_F(LevelFailure, FallFreezesTheVehicleAndAWatchedVideoRespawnsItAtTheNearestCoin) {
    fallUnder(4);
    expectFrozenOffer();
    EXPECT_TRUE(player().isfall);
    EXPECT_TRUE(player().grounded) << "a fail volume counts as ground: no airborne pull after a fall";
    EXPECT_EQ(timeScale(), 1.0f) << "failing does not stop the game";
    const eng::vec3 fellAt = vehicle().transform().position();
    const float timerBefore = level().currentLevel_Ttime;
    // One second is 50 frames; asking for a drop of more than 0.9 s leaves five frames of slack.
    runGame(1.0);
    EXPECT_EQ(vehicle().transform().position(), fellAt) << "a frozen vehicle stays where it is";
    EXPECT_LT(level().currentLevel_Ttime, timerBefore - 0.9f) << "the level's count-down keeps running in the offer";

    eng::GameObject& coin = *level().coins.at(4);
    // Saved now because the continue lifts the coin by 3 m, and the checks below measure from
    // where it was.
    const eng::vec3 coinWas = coin.transform().position();
    // Must come before the click: with no video ready, the click leads to the no-video notice
    // instead of a show.
    videoAds().setReady(true);
    act(kWatch);
    EXPECT_EQ(videoAds().calls().back(), "show rewardedVideo");
    // Read after act() has run the click's frame, so exactly one frame lies between this and the
    // check below. A timer of 50 s here must read 50 + 30 - 0.02 = 79.98 s there.
    const float timerAtClick = level().currentLevel_Ttime;
    frames(1);  // the network reports the finished video
    EXPECT_EQ(logged("info: Finished"), 1);
    EXPECT_FALSE(shown(kOffer));
    EXPECT_TRUE(shown("Canvas/GameplayPanel"));
    EXPECT_TRUE(shown(kFinishVolume)) << "the continue makes the finish reachable again";
    EXPECT_FALSE(body().isKinematic());
    EXPECT_FALSE(player().isfall);
    EXPECT_NEAR(level().currentLevel_Ttime, timerAtClick + 30.0f - kFrame, 1e-3f);
    EXPECT_EQ(coin.transform().position(), coinWas + eng::vec3(0.0f, 3.0f, 0.0f)) << "the chosen coin is lifted";
    const eng::vec3 at = vehicle().transform().position();
    EXPECT_NEAR(at.y, coinWas.y + 3.0f, 0.05f) << "at the lifted coin's height";
    // Takes x and z alone, as the height has its own check above. The car is put on the road's
    // centre line, not on the coin itself, hence the 2 m allowed.
    EXPECT_LT(glm::length(eng::vec2(at.x - coinWas.x, at.z - coinWas.z)), 2.0f) << "on the centre line beside the coin";
    EXPECT_GT(vehicle().transform().up().y, 0.999f) << "upright";
    // One step of normal gravity adds about 9.81 * 0.02 = 0.2 m/s, which the limit of 0.3 lets
    // through while any speed left from the fall would fail.
    EXPECT_LT(glm::length(body().velocity()), 0.3f) << "at rest (but for one physics step's fall)";
    // The first frame after the respawn shows the car from behind, not the place it fell to.
    const eng::GameObject& rig = object("ZephCamera");
    const eng::vec3 toCar = vehicle().transform().position() - rig.transform().position();
    EXPECT_LT(glm::length(toCar), 20.0f);
    // A dot product of unit vectors is the cosine of the angle between them: above 0.9 the car is
    // within about 26 degrees of the view's middle. The 0.5 below allows 60 degrees off the car's
    // own heading.
    EXPECT_GT(glm::dot(glm::normalize(toCar), rig.transform().forward()), 0.9f) << "the camera looks at the car";
    EXPECT_GT(glm::dot(glm::normalize(toCar), vehicle().transform().forward()), 0.5f) << "from behind it";

    runGame(2.0);
    EXPECT_FALSE(shown(kOffer)) << "the respawned vehicle lands on the track";
    // Measured from the coin's old height, since the car has dropped from the lifted one by now.
    EXPECT_NEAR(vehicle().transform().position().y, coinWas.y, 2.0f);

    // A second fall offers the continue again, with a fresh 10 s.
    teleport({coinWas.x, failVolumeTop() - 1.0f, coinWas.z});
    // The car was put 1 m below the volume's top, already inside it, so a few frames are enough.
    ASSERT_TRUE(runUntil([&] { return shown(kOffer); }, 5));
    // Starting from 10 s, more than 9.9 means that fewer than five frames have been counted off. A
    // countdown carried over from the first offer would be well below that.
    EXPECT_GT(countdown().totalTime, 9.9f);
}

// On the game's own house networks the video's result comes late in a frame, after the camera
// has moved: the frame drawn then already shows the respawned car, from behind.
TEST_F(LevelFailure, OnTheHouseNetworksTheFrameDrawnAfterTheVideoShowsTheRespawnedCar) {
    // Called before loadLevel(), which would otherwise build an engine with the scripted networks.
    makeEngine("", true);
    loadLevel(0);
    auto& video = engine().get<eng::AdNetworks>().video();
    // The house network loads its video over many frames, so readiness is waited for, up to 20 s
    // of frames, where the doubles simply have it set.
    ASSERT_TRUE(runUntil([&] { return video.isReady(); }, 20 * 50)) << "the house video never loaded";
    const eng::vec3 c = level().coins.at(4)->transform().position();
    teleport({c.x, failVolumeTop() + 2.0f, c.z});
    ASSERT_TRUE(runUntil([&] { return shown(kOffer); }, 60));
    // The offer was just seen open, so offerDrawn starts true. The camera is checked in the first
    // Render phase that finds the offer gone after one that had it, and `checked` tells the loop
    // below to stop.
    bool offerDrawn = true, checked = false;
    engine().setPhaseObserver([&](eng::FramePhase p) {
        // Other phases are passed over: the offer may close partway through a frame, and what
        // counts is the state that gets drawn.
        if (p != eng::FramePhase::Render) return;
        const bool offer = shown(kOffer);
        if (offerDrawn && !offer) {
            checked = true;
            const eng::GameObject& rig = engine().scene().requireObjectOfType<eng::DriveCamera>().gameObject();
            const eng::vec3 toCar = vehicle().transform().position() - rig.transform().position();
            EXPECT_LT(glm::length(toCar), 20.0f);
            EXPECT_GT(glm::dot(glm::normalize(toCar), rig.transform().forward()), 0.9f) << "the camera looks at the car";
            EXPECT_GT(glm::dot(glm::normalize(toCar), vehicle().transform().forward()), 0.5f) << "from behind it";
        }
        offerDrawn = offer;
    });
    act(kWatch);
    ASSERT_TRUE(runUntil([&] { return checked; }, 30 * 50)) << "the video never finished";
    // The observer refers to this test's local variables, while the engine lives on until
    // TearDown, so it has to be taken off before they go.
    engine().setPhaseObserver(nullptr);
    EXPECT_EQ(logged("info: Finished"), 1);
}

// Builds an exact tie between an active and an inactive coin, with the inactive one later in the
// list. Choosing the first of equals, or leaving out collected coins, would both pick coin 1 and
// fail.
TEST_F(LevelFailure, RespawnTiesGoToTheLaterCoinAndCollectedCoinsCount) {
    fallUnder(0);
    // Far from the track, coins at 5, 3 and 3 metres from the frozen vehicle; the third is collected.
    const eng::vec3 p{600.0f, 10.0f, 600.0f};
    // Only the transform is moved. The body is kinematic since the fall, so it stays at p without
    // falling on.
    vehicle().transform().setPosition(p);
    auto& coins = level().coins;
    // The indexing below is unchecked, so the list must hold three coins first.
    ASSERT_GE(coins.size(), 3u);
    coins[0]->transform().setPosition(p + eng::vec3(5.0f, 0.0f, 0.0f));
    coins[1]->transform().setPosition(p + eng::vec3(0.0f, 0.0f, 3.0f));
    // The offsets are whole metres, which floats hold exactly at this size: 603 - 600 and 600 -
    // 597 are both 3, so rounding can't break the tie.
    coins[2]->transform().setPosition(p + eng::vec3(0.0f, 0.0f, -3.0f));
    coins[2]->setActive(false);
    frames(1);
    videoAds().setReady(true);
    act(kWatch);
    frames(1);
    ASSERT_FALSE(shown(kOffer));
    // The third coin's place with the 3 m lift: (600, 13, 597).
    const eng::vec3 chosen = p + eng::vec3(0.0f, 3.0f, -3.0f);
    EXPECT_EQ(coins[2]->transform().position(), chosen);
    EXPECT_EQ(coins[1]->transform().position(), p + eng::vec3(0.0f, 0.0f, 3.0f)) << "only the chosen coin moves";
    // Only the height is compared, because the coins now lie far from the centre line that the car
    // is put back on.
    EXPECT_NEAR(vehicle().transform().position().y, chosen.y, 0.05f) << "at the chosen coin's height";
}

TEST_F(LevelFailure, SkippedVideoGivesNoContinueAndTheOfferSaysSo) {
    fallUnder(2);
    EXPECT_FALSE(shown(kSkipped));
    const eng::vec3 fellAt = vehicle().transform().position();
    videoAds().setReady(true);
    // Scripted before the click, as the double reports its result in the frame after the show.
    videoAds().scriptShowResult(eng::ShowResult::Skipped);
    act(kWatch);
    // Both clocks are read after the click's frame and before the result. Five frames later each
    // must be lower; a wrongly granted 30 s would leave the level's timer higher.
    const float offerLeft = countdown().totalTime;
    const float timerLeft = level().currentLevel_Ttime;
    frames(5);
    EXPECT_EQ(logged("info: Skipped"), 1);
    expectFrozenOffer();
    EXPECT_TRUE(player().isfall);
    EXPECT_EQ(vehicle().transform().position(), fellAt);
    EXPECT_LT(level().currentLevel_Ttime, timerLeft) << "no time was added";
    EXPECT_LT(countdown().totalTime, offerLeft) << "the offer keeps counting down";
    EXPECT_TRUE(shown(kSkipped)) << "the offer says why it is still there";
    EXPECT_EQ(object(kSkipped).getComponent<eng::Text>()->text, "Video skipped: no continue given");

    videoAds().scriptShowResult(eng::ShowResult::Finished);
    act(kWatch);
    // Checked before the next frame brings the new result, so it is the click that clears the
    // notice and not the continue.
    EXPECT_FALSE(shown(kSkipped)) << "a new try clears the notice";
    frames(1);
    EXPECT_FALSE(shown(kOffer));
}

TEST_F(LevelFailure, NoVideoReadyShowsTheNoticeASecondLater) {
    fallUnder(2);
    const eng::vec3 fellAt = vehicle().transform().position();
    EXPECT_FALSE(shown(kNoVideo));
    // Counted before the click and compared afterwards, which shows that no video was asked for.
    const int shows = videoAds().shows();
    act(kWatch);
    // Together with the click's own frame this makes about 0.92 s, and the next 0.2 s brings it to
    // about 1.12 s, so the two checks stand on either side of the 1 s delay.
    runGame(0.9);
    EXPECT_FALSE(shown(kNoVideo)) << "the notice waits 1 s of game time";
    runGame(0.2);
    EXPECT_TRUE(shown(kNoVideo));
    EXPECT_EQ(videoAds().shows(), shows) << "nothing is shown when no video is ready";
    expectFrozenOffer();
    EXPECT_EQ(vehicle().transform().position(), fellAt);
}

// Takes the offer through its whole length: half a second before the end, the stop at zero, the
// close button, the failed panel, and the restart that must undo the stop.
TEST_F(LevelFailure, TheOfferRunsOutAndItsCloseButtonLeadsToTheFailedPanel) {
    fallUnder(2);
    runGame(9.5);
    EXPECT_FALSE(shown(kClose)) << "the close button waits for the end of the offer";
    EXPECT_EQ(timeScale(), 1.0f);
    const float left = countdown().totalTime;
    EXPECT_NEAR(left, 0.5f, 2 * kFrame);
    // After 9.5 s the time left may fall just above or just below 0.5 by rounding, so the expected
    // text follows from the value read: 0.51 shows "1" and 0.49 shows "0".
    EXPECT_EQ(object("Canvas/WatchVideoPanel/Card/Seconds").getComponent<eng::Text>()->text, left >= 0.5f ? "1" : "0");
    // The ring shows the share of the 10 s still left, so 0.5 s gives a fill of 0.05.
    EXPECT_NEAR(object("Canvas/WatchVideoPanel/Card/Ring").getComponent<eng::Image>()->fillAmount(), left / 10.0f, 1e-6f);
    // 40 frames are 0.8 s, enough for the half second left. From here on game time stands still,
    // though frames still run and clicks still work.
    ASSERT_TRUE(runUntil([&] { return timeScale() == 0.0f; }, 40)) << "the game stops when the offer runs out";
    EXPECT_TRUE(shown(kClose));
    EXPECT_FALSE(shown(kFailPanel));

    // Only the difference matters, so ads shown earlier in the run don't disturb the check.
    const int interstitials = primaryAds().shows(eng::ScriptedAd::Interstitial);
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
    // Looks at the panel's own flag through the new level's handler; shown() would also be false
    // if merely a parent were hidden.
    EXPECT_FALSE(level().levelFailPanel->activeSelf());
}

// The offer stops the game when it runs out; a video watched then must still continue the level:
// running at time scale 1, with the offer and its close button gone, and a later offer counting
// its full 10 s again.
TEST_F(LevelFailure, AVideoWatchedAfterTheOfferRanOutContinuesTheRunningLevelWithTheOfferClosed) {
    fallUnder(2);
    // Eleven seconds of frames for an offer of ten.
    ASSERT_TRUE(runUntil([&] { return timeScale() == 0.0f; }, 11 * 50));
    ASSERT_TRUE(shown(kClose));
    videoAds().setReady(true);
    act(kWatch);
    // Counted in frames because game time is stopped here until the continue sets it going.
    frames(1);
    EXPECT_FALSE(shown(kOffer));
    EXPECT_FALSE(body().isKinematic());
    EXPECT_EQ(timeScale(), 1.0f) << "the continue leaves the game running";
    // The button's own flag, not shown(): with the offer closed it is hidden in any case, but a
    // flag left on would bring it up with the next offer.
    EXPECT_FALSE(object(kClose).activeSelf()) << "the close button goes with the offer";
    EXPECT_TRUE(shown("Canvas/GameplayPanel"));
    const float timeLeft = level().currentLevel_Ttime;
    runGame(1.0);
    EXPECT_LT(level().currentLevel_Ttime, timeLeft - 0.5f) << "the level's timer runs again";

    const eng::vec3 c = level().coins.at(2)->transform().position();
    // The same drop as in fallUnder(), but without loading the level again, which would wipe out
    // whatever the first offer left behind.
    teleport({c.x, failVolumeTop() + 2.0f, c.z});
    ASSERT_TRUE(runUntil([&] { return shown(kOffer); }, 60)) << "a second fall offers a continue again";
    runGame(1.0);
    EXPECT_FALSE(shown(kClose)) << "with no close button until the new offer runs out";
    EXPECT_NEAR(countdown().totalTime, 9.0f, 3 * kFrame);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(LevelFailure, RunningOutOfTimeFailsWithoutAFallAndTheContinueDoesNotRespawn) {
    loadLevel(0);
    frames(25);  // the vehicle settles and rolls nowhere: no input
    // Fifteen frames' worth of time, so the clock runs out well within the 30 frames allowed.
    level().currentLevel_Ttime = 0.3f;
    ASSERT_TRUE(runUntil([&] { return shown(kOffer); }, 30)) << "the clock ran out without a failure";
    expectFrozenOffer();
    EXPECT_FALSE(player().isfall);
    runGame(1.0);  // the failure repeats every frame while the time stays out; the offer is not reset
    // An offer reset by each repeated failure would still stand near 10 s after this second.
    EXPECT_LT(countdown().totalTime, 9.1f);
    const float remainder = level().currentLevel_Ttime;
    EXPECT_LE(remainder, 0.0f);
    const eng::vec3 stoppedAt = vehicle().transform().position();

    videoAds().setReady(true);
    act(kWatch);
    frames(1);
    EXPECT_FALSE(shown(kOffer));
    EXPECT_FALSE(body().isKinematic());
    // Two frames run after `remainder` is read but only one is taken off: a clock that has run out
    // stands still during the click's frame and runs again from the continue. A remainder of -0.01
    // gives -0.01 + 30 - 0.02 = 29.97.
    EXPECT_NEAR(level().currentLevel_Ttime, remainder + 30.0f - kFrame, 1e-3f) << "30 s on top of what was left";
    EXPECT_NEAR(glm::distance(vehicle().transform().position(), stoppedAt), 0.0f, 0.05f)
        << "released where it stopped, not respawned";
    runGame(1.0);
    EXPECT_FALSE(shown(kOffer));
}

// The way out without a video is on the offer from its first second: the button names the retry key
// and the controller's button as the bindings have them, and it, the key and the button each restart.
TEST_F(LevelFailure, TheOfferOffersARetryFromItsFirstSecond) {
    fallUnder(2);
    ASSERT_TRUE(shown(kRetry));
    EXPECT_EQ(object(kRetry).getComponent<eng::Button>()->label, "Retry (R)");
    EXPECT_EQ(object("Canvas/WatchVideoPanel/Card/RetryPad").getComponent<eng::Text>()->text, "or LB on a controller");
    // Each pass needs an open offer and uses it up by restarting, so it ends by dropping the car
    // again for the next one.
    for (const char* how : {"tap R", "tap PadLB", "click Canvas/WatchVideoPanel/Card/Retry"}) {
        SCOPED_TRACE(how);
        // Kept only to compare addresses. The restart replaces the handler, so this pointer must
        // not be followed afterwards.
        const game::GameplayHandler* before = &level();
        act(how);
        frames(1);
        EXPECT_NE(&level(), before) << "the level restarted";
        EXPECT_FALSE(shown(kOffer));
        const eng::vec3 c = level().coins.at(2)->transform().position();
        teleport({c.x, failVolumeTop() + 2.0f, c.z});
        ASSERT_TRUE(runUntil([&] { return shown(kOffer); }, 60));
    }

    // A key rebound on the settings panel reads on the next offer.
    ASSERT_TRUE(engine().input().bindings().bind(eng::Action::Retry, eng::Key::T).ok);
    // The keyboard key and the controller button are bound to the same action side by side; the
    // second binding leaves the first in place, as the two labels below show.
    ASSERT_TRUE(engine().input().bindings().bind(eng::Action::Retry, eng::Key::PadLS).ok);
    // Restarts with the new key, which also closes the offer whose labels were made from the old
    // bindings.
    act("tap T");
    frames(1);
    const eng::vec3 c = level().coins.at(2)->transform().position();
    teleport({c.x, failVolumeTop() + 2.0f, c.z});
    ASSERT_TRUE(runUntil([&] { return shown(kOffer); }, 60));
    EXPECT_EQ(object(kRetry).getComponent<eng::Button>()->label, "Retry (T)");
    EXPECT_EQ(object("Canvas/WatchVideoPanel/Card/RetryPad").getComponent<eng::Text>()->text, "or LS on a controller");
}

// Past the finish the level is won: a fall off the end gives no offer before the complete panel.
TEST_F(LevelFailure, AFallAfterTheFinishOffersNoContinue) {
    loadLevel(0);
    frames(10);
    const eng::GameObject& finish = object(kFinishVolume);
    teleport(finish.transform().position());
    // The finish has to be entered before the fall; without this wait the drop below would be an
    // ordinary failure with an offer.
    ASSERT_TRUE(runUntil([&] { return player().finishEntered(); }, 5));
    const eng::vec3 past = finish.transform().position() + finish.transform().forward() * 20.0f;
    teleport({past.x, failVolumeTop() + 2.0f, past.z});
    ASSERT_TRUE(runUntil([&] { return player().isfall; }, 60)) << "the car did not reach the fail volume";
    EXPECT_TRUE(body().isKinematic()) << "the fall stops the car";
    bool offered = false;
    // The condition is tested before each frame and once after the last, so it doubles as a watch:
    // an offer that opens and closes again before the panel comes is still caught.
    ASSERT_TRUE(runUntil([&] {
        offered |= shown(kOffer);
        return shown("Canvas/LevelCompletePanel");
    }, 6 * 50));
    EXPECT_FALSE(offered) << "no continue is offered for a level already won";
    EXPECT_FALSE(shown(kFailPanel));
    EXPECT_GE(prefs().getInt(game::levelStarsKey(0)), 1) << "the finish counts";
}

// A button that plays the rewarded video itself, given each result of the video network.
struct DirectVideoCase {
    // Given to the scripted network as the outcome of the show.
    eng::ShowResult result;
    const char* logLine;
    // Stands for three things at once: the offer closes, the finish comes back and the car is
    // released.
    bool continues;
    bool noticeShown;  // 1 s later
    bool skippedShown; // at once
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test, so
// fallUnder() and the path constants serve here too.
class DirectRewardedVideo : public LevelFailure, public testing::WithParamInterface<DirectVideoCase> {};

TEST_P(DirectRewardedVideo, HandlesTheResult) {
    const DirectVideoCase c = GetParam();
    fallUnder(2);
    // Turned on by hand first, so that the check after the next frame proves that the component
    // hides it.
    object(kNoVideo).setActive(true);
    auto& button = object("Canvas/WatchVideoPanel/Card/Watch").addComponent<game::LevelFailedRewardedVideo>();
    // Set before any frame runs, as the component hides this object in its first one.
    button.videoNotFoundText = &object(kNoVideo);
    frames(1);
    EXPECT_FALSE(shown(kNoVideo)) << "the notice starts hidden";
    videoAds().setReady(false);  // asked without a readiness test
    videoAds().scriptShowResult(c.result);
    // Called directly instead of by a click, so the Watch button's own handling, which tests for
    // readiness, plays no part.
    button.ShowRewardedVideo();
    EXPECT_EQ(videoAds().calls().back(), "show rewardedVideo");
    frames(1);
    EXPECT_EQ(logged(c.logLine), 1) << c.logLine;
    EXPECT_EQ(!shown(kOffer), c.continues);
    EXPECT_EQ(shown(kFinishVolume), c.continues);
    EXPECT_EQ(body().isKinematic(), !c.continues);
    // Read one frame after the show, while the no-video notice is read only after 1.1 s, past its
    // delay of a second.
    EXPECT_EQ(shown(kSkipped), c.skippedShown);
    runGame(1.1);
    EXPECT_EQ(shown(kNoVideo), c.noticeShown);
}

// The last argument names each test after its result. GoogleTest needs these names to be unique
// and made of letters and digits, so a second case with the same result would need another naming.
INSTANTIATE_TEST_SUITE_P(
    Results, DirectRewardedVideo,
    testing::Values(DirectVideoCase{eng::ShowResult::Failed, "error: Video failed to show", false, true, false},
                    DirectVideoCase{eng::ShowResult::Skipped, "warning: Video was skipped - Do NOT reward the player", false, false, true},
                    DirectVideoCase{eng::ShowResult::Finished, "info: Video completed - Offer a reward to the player", true, false, false}),
    [](const testing::TestParamInfo<DirectVideoCase>& info) { return std::string(eng::showResultName(info.param.result)); });

}  // namespace
}  // namespace gametest
