// The driving sounds in the real level scene: each is heard at its event and only there. The
// headless mix runs on the null output, so a sound is a voice of its clip in the mixer.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/physics/rigidbody.h"
#include "game/driving/driving_sounds.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/level/gameplay_handler.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

class Sounds : public LevelFixture {
protected:
    void start(int levelIndex) {
        loadLevel(levelIndex);
        frames(5);
    }
    int playing(const char* clip) const { return engine().get<eng::AudioService>().mixer().voicesOf(clip); }
    // How many of the driving sounds sound now, by clip.
    std::string heard() const {
        std::string out;
        for (const char* clip : {game::kHitSound, game::kLandSound, game::kFallSound, game::kFailSound})
            if (int n = playing(clip)) out += std::string(out.empty() ? "" : " ") + clip + "×" + std::to_string(n);
        return out;
    }
    eng::vec3 at(const std::string& path) { return object(path).transform().position(); }
};

TEST_F(Sounds, DrivingOnTheRoadIsQuiet) {
    start(0);
    act("press Up");
    runGame(3.0);
    EXPECT_EQ(heard(), "") << "no knock, landing or failure on a plain run, nor at the start";
}

TEST_F(Sounds, BreakingACrateIsAHit) {
    start(3);  // the first level with crates
    teleport(at("SunsetLoopData/Crate1"));
    frames(1);
    ASSERT_FALSE(object("SunsetLoopData/Crate1").activeSelf()) << "the crate broke";
    EXPECT_EQ(heard(), "hit×1");
}

TEST_F(Sounds, RunningOntoAMovingHurdleIsAHit) {
    start(3);  // the first level with a hurdle
    teleport(at("SunsetLoopData/Hurdle1") + eng::vec3(0.0f, 0.5f + 1.3f, 0.0f));
    frames(1);
    ASSERT_EQ(vehicle().parent(), &object("SunsetLoopData/Hurdle1/Carrier")) << "the car rides the hurdle";
    EXPECT_EQ(heard(), "hit×1");
}

TEST_F(Sounds, LandingAfterAJumpIsAThumpOnce) {
    start(0);
    teleport({0.0f, 8.0f, 20.0f});  // over the road, with nothing under the wheels for a while
    ASSERT_TRUE(runUntil([&] { return playing(game::kLandSound) > 0; }, 150)) << "no landing heard";
    EXPECT_EQ(heard(), "land×1");
    EXPECT_FALSE(player().isfall);
    EXPECT_EQ(playing(game::kFailSound), 0);
    runGame(1.0);  // settling on the springs is not a second landing
    EXPECT_EQ(heard(), "");
}

TEST_F(Sounds, AFallIsAWhooshThenTheFailJingle) {
    start(0);
    teleport({400.0f, -30.0f, 400.0f});  // inside the fail volume under the track
    frames(1);
    ASSERT_TRUE(player().isfall);
    EXPECT_EQ(heard(), "fall×1") << "the jingle waits for the whoosh";
    runGame(game::kFailAfterFall);
    EXPECT_EQ(heard(), "fall×1 fail×1");
    EXPECT_EQ(playing(game::kLandSound), 0) << "a frozen car does not land";
}

TEST_F(Sounds, ATimeOutSoundsTheFailJingleOncePerFailure) {
    start(0);
    level().currentLevel_Ttime = 0.01f;
    frames(2);
    ASSERT_TRUE(shown("Canvas/WatchVideoPanel"));
    EXPECT_EQ(heard(), "fail×1");
    frames(20);  // the failure repeats every frame while the offer runs
    EXPECT_EQ(heard(), "fail×1");

    // A continue, then a second failure: a second jingle.
    level().VideoWatchedTest();
    runGame(3.0);
    ASSERT_EQ(heard(), "");
    level().currentLevel_Ttime = 0.01f;
    frames(2);
    EXPECT_EQ(heard(), "fail×1");
}

}  // namespace
}  // namespace gametest
