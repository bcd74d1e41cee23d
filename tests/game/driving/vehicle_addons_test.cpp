// The vehicle add-ons: their rules as tables, then each on a real car of Bullet in a test scene.
#include <gtest/gtest.h>

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/render/debug_lines.h"
#include "engine/ui/clip_animation.h"
#include "engine/vehicle/drive_button.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/addon_rules.h"
#include "game/driving/doorhandler.h"
#include "game/driving/mass_changer.h"
#include "game/driving/player_down_force.h"
#include "tests/game/driving/test_scene.h"

namespace gametest {
namespace {

TEST(AddonRules, BoostFlamesMassStepsAndTheSpaceBrake) {
    struct Flames {
        bool pressed;
        float kmh;
        bool shown;
    };
    // The speed limit is exclusive: exactly 20 km/h shows nothing, 20.1 does. Speed without the
    // button, or the button without speed, is not enough.
    for (const Flames c : {Flames{true, 20.0f, false}, Flames{true, 20.1f, true}, Flames{false, 90.0f, false},
                           Flames{true, 0.0f, false}}) {
        SCOPED_TRACE(std::to_string(c.kmh));
        EXPECT_EQ(game::boostFlamesShown(c.pressed, c.kmh), c.shown);
    }
    // From 1500: 2000 at 0.1 s, ... 5000 at 3.1 s; the step at 3.6 s ends them.
    float mass = 1500.0f;
    // Each step adds 500, so 1500 reaches 5000 in (5000 - 1500) / 500 = 7 steps, and the empty
    // result at 5000 ends the loop.
    int steps = 0;
    while (auto next = game::steppedMass(mass)) {
        mass = *next;
        ++steps;
    }
    EXPECT_EQ(mass, 5000.0f);
    EXPECT_EQ(steps, 7);
    // The cap is compared with the mass before the step, not after it, so 4800 still grows by a
    // full 500.
    EXPECT_EQ(game::steppedMass(4800.0f), 5300.0f) << "the cap only stops further steps";
    EXPECT_EQ(game::steppedMass(5300.0f), std::nullopt);
    // The brake takes away ten times the frame time as a share of the velocity: 12 * (1 - 10 / 60)
    // = 10.
    const eng::vec3 v = game::brakedVelocity({0.0f, 0.0f, 12.0f}, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(v.z, 10.0f) << "a sixth of the velocity at 60 frames a second";
}

// The scene is a member, so every test gets its own engine and a car that has settled for 30
// frames, 0.6 s. Tests that compare against a second scene must repeat the steps of SetUp exactly.
class Addons : public ::testing::Test {
protected:
    TestScene s{"tests/game/driving/data/scenes/vehicle_addons.json"};
    eng::Rigidbody& body() { return s.component<eng::Rigidbody>("Car"); }
    eng::VehicleController& car() { return s.component<eng::VehicleController>("Car"); }
    void SetUp() override {
        s.frames(30);  // settles on its wheels
        car().setInputOverride(eng::DriveInput{});  // the package's own keys (Space is its handbrake) stay out
    }
    float speed() { return glm::length(body().velocity()); }
};

TEST_F(Addons, TheSpaceKeyBrakesOnlyInTheFrameOfThePress) {
    body().setVelocity({0.0f, 0.0f, 15.0f});
    s.frames(2);
    // Gives the speed kept over exactly one frame. act() runs its own frame, so only the other
    // branch calls frames(1); doing both would measure two frames of slow-down.
    const auto ratioOver = [&](const char* action) {
        const float before = speed();
        if (action) s.act(action); else s.frames(1);
        return speed() / before;
    };
    const float coasting = ratioOver(nullptr);
    EXPECT_GT(coasting, 0.97f);
    // At 0.02 s a frame the brake keeps 1 - 10 * 0.02 = 0.8 of the speed. Multiplying by the
    // coasting ratio allows for what the car loses anyway.
    EXPECT_NEAR(ratioOver("press Space"), coasting * (1.0f - 10.0f * TestScene::kFrame), 0.01f);
    EXPECT_GT(ratioOver(nullptr), 0.97f) << "held: no further slow-down";
    // The key must go up first, since a key that is still held makes no new press.
    s.act("release Space");
    EXPECT_NEAR(ratioOver("press Space"), coasting * (1.0f - 10.0f * TestScene::kFrame), 0.01f) << "a second press";
}

TEST_F(Addons, ABrakeZoneGrowsTheMassToTheCapInHalfSecondSteps) {
    body().setMass(1500.0f);
    s.teleport("Car", {0.0f, 0.9f, 95.0f});
    s.frames(3);
    EXPECT_EQ(body().mass(), 1500.0f) << "another tag grows nothing";
    s.teleport("Car", {0.0f, 0.9f, 60.0f});
    s.frames(1);  // entered in this frame's physics step
    struct Due {
        double after;  // seconds of game time after entering
        float mass;
    };
    const double entered = s.engine().time().time;
    // The first step falls 0.1 s after entering and the rest every 0.5 s, so the seventh is due at
    // 0.1 + 6 * 0.5 = 3.1 s. The times sit one frame either side of a step to catch it coming
    // early or late.
    for (const Due d : {Due{0.08, 1500}, Due{0.12, 2000}, Due{0.58, 2000}, Due{0.62, 2500}, Due{3.08, 4500}, Due{3.12, 5000},
                        Due{5.0, 5000}}) {
        SCOPED_TRACE(d.after);
        // runGame takes a duration, so the time already passed since entering is subtracted; this
        // keeps rounding to whole frames from adding up over the rows.
        s.runGame(entered + d.after - s.engine().time().time);
        EXPECT_EQ(body().mass(), d.mass);
    }
    EXPECT_FALSE(s.component<game::MassChanger>("Car").isInvoking("IncreaseMass")) << "the step at the cap ended them";
    ASSERT_NE(body().bulletBody(), nullptr);
    // Bullet stores the inverse mass, so it is turned back before comparing, with a tolerance for
    // float rounding.
    EXPECT_NEAR(1.0f / body().bulletBody()->getInvMass(), 5000.0f, 0.5f) << "Bullet's body carries the new mass";
}

TEST_F(Addons, BoostFlamesShowWhileTheButtonIsHeldAboveTwentyKmh) {
    auto& flames = s.object("boost_particles");
    auto& button = s.component<eng::DriveButton>("Canvas/Boost");
    EXPECT_FALSE(flames.activeSelf()) << "hidden on the first frame";
    button.setPressed(true);
    s.frames(1);
    EXPECT_FALSE(flames.activeSelf()) << "at a standstill";
    body().setVelocity({0.0f, 0.0f, 15.0f});  // 54 km/h
    s.frames(1);
    EXPECT_TRUE(flames.activeSelf());
    // The car is still well above 20 km/h, so only the released button can hide the flames.
    button.setPressed(false);
    s.frames(1);
    EXPECT_FALSE(flames.activeSelf()) << "let go: hidden in the same frame";
}

TEST_F(Addons, TheDownForceDiagnosticDrawsItsLineAndLeavesTheCarAlone) {
    const auto& lines = s.engine().get<eng::DebugLines>().lines();
    ASSERT_EQ(lines.size(), 1u);
    const eng::vec3 at = s.object("Car").transform().position();
    EXPECT_NEAR(glm::distance(lines[0].from, at), 0.0f, 0.05f);
    EXPECT_NEAR(lines[0].to.y, lines[0].from.y - 10.0f, 1e-4f);
    EXPECT_EQ(lines[0].color, (eng::Color{0, 1, 0, 1}));

    // The same run without the component: the car moves exactly alike.
    body().setVelocity({0.0f, 0.0f, 10.0f});
    // The twin goes through the same 30 frames, input override and starting velocity, leaving the
    // disabled component as the only difference. The positions are compared without tolerance, so
    // any extra frame or changed order on one side can break the test.
    TestScene twin("tests/game/driving/data/scenes/vehicle_addons.json");
    twin.component<game::PlayerDownForce>("Car").setEnabled(false);
    twin.frames(30);
    twin.component<eng::VehicleController>("Car").setInputOverride(eng::DriveInput{});
    twin.component<eng::Rigidbody>("Car").setVelocity({0.0f, 0.0f, 10.0f});
    s.frames(40);
    twin.frames(40);
    EXPECT_EQ(s.object("Car").transform().position(), twin.object("Car").transform().position());
}

TEST_F(Addons, TheDoorPlaysItsOpenAndCloseClips) {
    auto& door = s.component<game::doorhandler>("Garage");
    auto& anim = s.component<eng::Animation>("Garage");
    door.OpenDoor();
    EXPECT_TRUE(anim.isPlaying("DoorOpen"));
    s.frames(30);
    // Turns the door's local forward axis by its rotation. A quarter turn moves it from z onto x,
    // and the absolute value accepts a swing to either side.
    const eng::vec3 facing = s.object("Garage/Door").transform().localRotation() * eng::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(std::abs(facing.x), 1.0f, 1e-3f) << "swung a quarter turn open";
    door.CloseDoor();
    EXPECT_TRUE(anim.isPlaying("DoorClose"));
    EXPECT_FALSE(anim.isPlaying("DoorOpen")) << "one clip per layer";
}

}  // namespace
}  // namespace gametest
