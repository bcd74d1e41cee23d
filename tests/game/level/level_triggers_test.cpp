// The vehicle's trigger tasks on the real level content: coins, time pickups, boosts, breakable
// crates, the finish, the airborne pull, and riding a moving hurdle.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/text.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/flow/saved_keys.h"
#include "game/level/gameplay_handler.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

// Teleports the vehicle into the level's trigger volumes, runs a few frames, and reads the outcome
// from the level, the player and the scene objects. SetUp leaves level 0 loaded with five frames
// run; tests that need another level's content call onLevel before they look up any object, since
// it ends the first engine. Leaving a volume is also done by teleport, so a second entry can be
// staged at a chosen moment. The hurdle test uses the plain fixture and loads its level itself.
class Triggers : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        loadLevel(0);
        frames(5);
    }
    eng::vec3 at(const std::string& path) { return object(path).transform().position(); }
    bool coinSoundPlaying() { return object("CoinAudioSource").getComponent<eng::AudioSource>()->isPlaying(); }
    // The first levels teach one thing each; the boost pad is the third's, crates and a hurdle the fourth's.
    void onLevel(int index) {
        // SetUp has already loaded level 0, so its engine goes first; references taken before this
        // call must not be used after it.
        endEngine();
        loadLevel(index);
        frames(5);
    }
    static constexpr int kBoostLevel = 2, kCrateLevel = 3;
    static constexpr eng::vec3 kStart{0.0f, 1.2f, 0.0f};
};

TEST_F(Triggers, ACoinCountsOnceAndItsHiddenVolumeReportsNothingMore) {
    // The reference stays usable after the pickup because the coin is deactivated, not destroyed.
    eng::GameObject& coin = *level().coins.at(0);
    const eng::vec3 where = coin.transform().position();
    EXPECT_FALSE(coinSoundPlaying());
    teleport(where);
    frames(1);
    EXPECT_EQ(level().coins_Collected, 1);
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_TRUE(coinSoundPlaying());
    ASSERT_NE(player().coin_particle, nullptr);
    EXPECT_TRUE(player().coin_particle->activeInHierarchy()) << "the sparkle shows at the coin";
    // Ten frames on the spot, then a fresh entry, are the two ways a hidden volume could count the
    // coin again.
    frames(10);  // staying where the coin was
    teleport(kStart);
    frames(3);
    teleport(where);  // and coming back
    frames(3);
    EXPECT_EQ(level().coins_Collected, 1);
    EXPECT_EQ(level().coinsText->text, "1/10");
}

TEST_F(Triggers, ATimePickupAddsTwentySecondsWithTheCoinSoundAndNoCoin) {
    EXPECT_FALSE(shown("Canvas/GameplayPanel/TimerBox/TimerAnimated"));
    const float before = level().currentLevel_Ttime;
    teleport(at("SkyRunData/TimePickup1"));
    frames(1);
    // The frame that grants the 20 seconds also counts the timer down by one frame, hence the
    // subtracted kFrame.
    EXPECT_NEAR(level().currentLevel_Ttime, before + 20.0f - kFrame, 1e-4f);
    EXPECT_EQ(level().coins_Collected, 0);
    EXPECT_FALSE(object("SkyRunData/TimePickup1").activeSelf());
    EXPECT_TRUE(coinSoundPlaying());
    EXPECT_TRUE(shown("Canvas/GameplayPanel/TimerBox/TimerAnimated")) << "the timer animation replays";
}

TEST_F(Triggers, ABoostRunsTheGameFasterForSevenSecondsOfGameTime) {
    onLevel(kBoostLevel);
    eng::GameObject* flames = player().boostParticle;
    ASSERT_NE(flames, nullptr);
    teleport(at("StormPeakData/Boost1/Volume"));
    frames(1);
    // Taken one frame after the entry, which the tolerance of two boosted frames on the end time
    // absorbs.
    const double start = engine().time().time;
    EXPECT_EQ(timeScale(), 1.3f);
    EXPECT_TRUE(flames->activeSelf());
    const float timer = level().currentLevel_Ttime;
    frames(10);
    // Ten frames of 0.02 s at 1.3 times speed take 0.26 s off the timer, against 0.2 s at normal
    // speed.
    EXPECT_NEAR(level().currentLevel_Ttime, timer - 10 * kFrame * 1.3f, 1e-3f) << "the level timer runs 1.3 times faster";

    runGame(3.0);
    teleport(kStart);  // leave the volume and enter it again within the boost
    frames(2);
    teleport(at("StormPeakData/Boost1/Volume"));
    frames(1);
    ASSERT_TRUE(runUntil([&] { return timeScale() == 1.0f; }, 400));
    // The second entry came more than 3 s into the boost, so a countdown restarted there would end
    // beyond 10 s and miss this check.
    EXPECT_NEAR(engine().time().time - start, 7.0, 2 * kFrame * 1.3) << "the second boost does not lengthen the first";
    EXPECT_FALSE(flames->activeSelf());
    // Runs on beyond seven seconds after the second entry, so a late end belonging to that entry
    // would show up as a change of speed or flames.
    runGame(4.0);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(flames->activeSelf());
}

TEST_F(Triggers, PausingDuringABoostResumesAtNormalSpeedWhileTheFlamesStayUntilTheBoostEnds) {
    onLevel(kBoostLevel);
    teleport(at("StormPeakData/Boost1/Volume"));
    frames(1);
    ASSERT_EQ(timeScale(), 1.3f);
    act("tap Escape");
    EXPECT_EQ(timeScale(), 0.0f);
    act("tap Escape");
    // Resuming sets the scale to 1 and does not bring back the 1.3 from before the pause.
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(player().boostParticle->activeSelf());
    // A full boost length covers whatever was left of the boost when the game was paused.
    runGame(7.0);
    EXPECT_FALSE(player().boostParticle->activeSelf());
}

TEST_F(Triggers, ACrateBreaksIntoItsLooseBrokenVersion) {
    onLevel(kCrateLevel);
    eng::GameObject& crate = object("SunsetLoopData/Crate1");
    // Looked up before the crash, because breaking detaches this child and the crate's path no
    // longer leads to it.
    eng::GameObject* broken = crate.findChild("Broken");
    ASSERT_NE(broken, nullptr);
    // World position before the break; comparing it afterwards shows that detaching does not move
    // the pieces.
    const eng::vec3 where = broken->transform().position();
    teleport(crate.transform().position());
    frames(1);
    EXPECT_FALSE(crate.activeSelf());
    EXPECT_TRUE(broken->activeInHierarchy());
    EXPECT_EQ(broken->parent(), nullptr) << "detached to the scene root";
    EXPECT_NEAR(glm::distance(broken->transform().position(), where), 0.0f, 1e-4f);
}

TEST_F(Triggers, LeavingTheGroundStartsTheAirbornePull) {
    EXPECT_TRUE(player().grounded);
    teleport({400.0f, 60.0f, 400.0f});  // high above nothing
    frames(1);
    EXPECT_FALSE(player().grounded);
    runGame(0.5);
    // Gravity alone would reach about -5 m/s; the pull of 50 m/s² adds about -25.
    EXPECT_LT(body().velocity().y, -25.0f);
    // Gravity and pull together give about -30 m/s after half a second (0.5 × 9.8 + 0.5 × 50). The
    // window from -35 to -25 therefore fails both without the pull and with it applied twice,
    // which would give about -55.
    EXPECT_GT(body().velocity().y, -35.0f);
}

// A car that bounces back through the finish within a second enters it twice: the level still
// completes once, with no fault, and the complete panel comes up as after one entry.
TEST_F(Triggers, EnteringTheFinishTwiceWithinASecondCompletesTheLevelOnce) {
    const eng::vec3 finish = at("Finish/EndVolume");
    teleport(finish);
    frames(2);
    // Moves the car out of the volume; without this step the next teleport would be a continued
    // stay and not a second entry.
    teleport(finish - eng::vec3(0.0f, 0.0f, 12.0f));
    frames(5);
    teleport(finish);  // back in, 0.14 s after the first entry
    frames(2);
    const size_t linesBefore = engine().log().lines().size();
    runGame(6.0);  // past the finish delay and the completion's 3 s
    // Only lines logged after the second entry are searched, and rfind with position 0 matches
    // "error" only at the start of a line.
    for (size_t i = linesBefore; i < engine().log().lines().size(); ++i)
        EXPECT_EQ(engine().log().lines()[i].rfind("error", 0), std::string::npos) << engine().log().lines()[i];
    EXPECT_TRUE(shown("Canvas/LevelCompletePanel"));
    EXPECT_FALSE(object(vehicle().name() + "/All Audio Sources").activeSelf()) << "the vehicle is silenced";
    // Clearing level index 0 is stored as 1; a value raised once per entry would read 2.
    EXPECT_EQ(prefs().getInt(game::kMaxClearedLevelNo), 1);
}

using HurdleRide = LevelFixture;

TEST_F(HurdleRide, RidingAMovingHurdleCarriesTheVehicleAndTheCameraRig) {
    loadLevel(3);  // its first hurdle
    frames(5);
    eng::GameObject& hurdle = object("SunsetLoopData/Hurdle1");
    eng::GameObject& carrier = object("SunsetLoopData/Hurdle1/Carrier");
    eng::GameObject& rig = object("ZephCamera");
    teleport(hurdle.transform().position() + eng::vec3(0.0f, 0.5f + 1.3f, 0.0f));
    frames(1);
    // The parent is the hurdle's Carrier child, not the hurdle object itself, for both the vehicle
    // and the camera rig.
    EXPECT_EQ(vehicle().parent(), &carrier);
    EXPECT_EQ(rig.parent(), &carrier);

    // Both starting points are taken after the vehicle is attached, so the teleport does not count
    // as movement.
    const eng::vec3 hurdleFrom = hurdle.transform().position();
    const eng::vec3 carFrom = vehicle().transform().position();
    runGame(1.5);
    const eng::vec3 hurdleMoved = hurdle.transform().position() - hurdleFrom;
    const eng::vec3 carMoved = vehicle().transform().position() - carFrom;
    // Guards the two comparisons below, which a hurdle standing still would pass without proving
    // anything.
    ASSERT_GT(glm::length(hurdleMoved), 0.5f) << "the hurdle slides";
    EXPECT_NEAR(carMoved.x, hurdleMoved.x, 0.3f) << "the vehicle rides along";
    EXPECT_NEAR(carMoved.z, hurdleMoved.z, 0.3f);

    const eng::vec3 away{0.0f, 1.2f, 0.0f};
    teleport(away);
    frames(1);
    EXPECT_EQ(vehicle().parent(), nullptr);
    EXPECT_EQ(rig.parent(), nullptr);
    EXPECT_NEAR(glm::distance(vehicle().transform().position(), away), 0.0f, 0.1f) << "detaching keeps the world placement";
}

}  // namespace
}  // namespace gametest
