// The pads on the real level content with the real car: a brake pad weighs the car down so that it
// gathers speed slower for the rest of the level, and a boost pad carries it further in the same
// real time, with its flames and whoosh.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/player_extra_task_handler.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

class Pads : public LevelFixture {
protected:
    eng::VehicleController& car() const { return *vehicle().getComponent<eng::VehicleController>(); }
    eng::vec3 at(std::string_view path) const { return object(path).transform().position(); }
    // Full throttle straight ahead (+z) from `from` at `speed` m/s for `n` frames of real time.
    void floorIt(eng::vec3 from, float speed, int n) {
        teleport(from);
        body().setVelocity({0.0f, 0.0f, speed});
        eng::DriveInput in;
        in.throttle = 1.0f;
        car().setInputOverride(in);
        frames(n);
    }
    float speed() const { return glm::length(body().velocity()); }
    static constexpr eng::vec3 kStart{0.0f, 1.2f, 0.0f};
};

TEST_F(Pads, ABrakePadLeavesTheCarHeavierAndSlowerToGatherSpeed) {
    loadLevel(4);  // its first brake pad lies on the opening straight line, like the start
    frames(5);
    const float mass = body().mass();
    floorIt(kStart, 0.0f, 100);
    const float before = speed();

    teleport(at("GlacierRunData/BrakePad1/Zone"));
    runGame(4.0);  // the steps of +500 every 0.5 s pass the cap
    EXPECT_GE(body().mass(), 5000.0f);
    EXPECT_GT(body().mass(), 3.0f * mass);
    floorIt(kStart, 0.0f, 100);
    const float after = speed();
    EXPECT_LT(after, 0.6f * before) << "two seconds of full throttle from a standstill, before and after the pad";
    EXPECT_GT(after, 1.0f) << "heavier, not stopped";
}

TEST_F(Pads, ABoostPadCarriesTheCarFurtherInTheSameRealTimeWithFlamesAndWhoosh) {
    struct Run {
        bool padShown;
        float metres = 0.0f;
    };
    Run runs[] = {{false}, {true}};
    for (Run& r : runs) {
        SCOPED_TRACE(r.padShown ? "over the pad" : "pad hidden");
        loadLevel(2);  // the pad is on a straight facing +z, as the car is put down
        frames(5);
        const eng::vec3 pad = at("StormPeakData/Boost1/Volume");
        object("StormPeakData/Boost1").setActive(r.padShown);
        const eng::vec3 from{pad.x, pad.y - 0.6f, pad.z - 3.0f};
        floorIt(from, 15.0f, 15);
        eng::GameObject* flames = player().boostParticle;
        ASSERT_NE(flames, nullptr);
        EXPECT_EQ(flames->activeSelf(), r.padShown);
        EXPECT_EQ(flames->getComponent<eng::AudioSource>()->isPlaying(), r.padShown) << "the whoosh plays with the flames";
        EXPECT_EQ(timeScale(), r.padShown ? 1.3f : 1.0f);
        frames(45);
        r.metres = vehicle().transform().position().z - from.z;
    }
    EXPECT_GT(runs[1].metres, 1.2f * runs[0].metres) << "1.3 times the game time in the same frames";
}

}  // namespace
}  // namespace gametest
