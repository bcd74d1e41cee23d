// The vehicle on real Bullet tracks: speed, brakes, reverse, steering, boost, handbrake, engine stop, freeze.
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace eng::test {
namespace {

class VehicleDrivingTest : public VehicleTest {
protected:
    // The road runs along z, so z() measures the way travelled. It has to be long enough for the
    // longest runs: 20 s at 130 km/h is about 720 m.
    void SetUp() override { road(-50, 1200); }
    float z() const { return car->transform().position().z; }
};

TEST_F(VehicleDrivingTest, AcceleratesToItsTopSpeedBrakesReversesAndReportsDirection) {
    spawnCar();
    EXPECT_LT(car->speedKmh(), 0.5f) << "at rest after settling";
    drive(1.0f);
    // A step is 0.02 s, so the speeds are checked after 2 s, 6 s and 20 s in all.
    step(100);
    EXPECT_GT(car->speedKmh(), 50.0f);
    step(200);
    EXPECT_GT(car->speedKmh(), 110.0f);
    step(700);
    EXPECT_NEAR(car->speedKmh(), car->topSpeedKmh, 3.0f);
    EXPECT_GE(car->gear(), 2) << "the gearbox shifted up";
    EXPECT_EQ(car->direction(), TravelDirection::Forward);

    drive(-1.0f);
    const float brakeFrom = z();
    // The loop below ends where the back pedal changes from braking to reversing. The limit of
    // 1000 steps makes a car that never slows fail the checks instead of hanging the test.
    int steps = 0;
    while (car->forwardSpeedKmh() > car->reverseEngageKmh && steps < 1000) step(), ++steps;
    EXPECT_LT(steps * Time::kFixedDeltaTime, 5.0f) << "stops from top speed within 5 s";
    EXPECT_LT(z() - brakeFrom, 90.0f) << "and within 90 m";
    EXPECT_EQ(car->direction(), TravelDirection::Forward);

    step(100);  // still holding back: it backs up
    EXPECT_LT(car->forwardSpeedKmh(), -5.0f);
    EXPECT_EQ(car->direction(), TravelDirection::Backward);
    // Reverse is reported as -1, apart from the forward gears.
    EXPECT_EQ(car->gear(), -1);
    step(300);
    // forwardSpeedKmh is signed while speedKmh is not, so the reverse top speed is compared with
    // its sign turned.
    EXPECT_NEAR(car->forwardSpeedKmh(), -car->reverseTopSpeedKmh, 2.0f);

    drive(1.0f);  // forward while rolling back brakes first
    // Short enough that the car is still rolling back, only slower: forward throttle first takes
    // speed off.
    step(10);
    EXPECT_LT(car->forwardSpeedKmh(), 0.0f);
    EXPECT_GT(car->forwardSpeedKmh(), -car->reverseTopSpeedKmh);
    drive(0.0f);
    step(500);
    EXPECT_LT(car->speedKmh(), 1.0f) << "coasting to a stop";
}

TEST_F(VehicleDrivingTest, SpeedIsTheLengthOfTheBodysVelocity) {
    spawnCar();
    // Steering gives the body some sideways speed, so the length of its velocity and its forward
    // part can differ.
    drive(1.0f, 0.5f);
    step(150);
    EXPECT_FLOAT_EQ(car->speedKmh(), glm::length(car->body()->velocity()) * 3.6f);
    // The whole velocity can never be shorter than its forward part; the small margin is for
    // rounding.
    EXPECT_GT(car->speedKmh(), car->forwardSpeedKmh() - 1e-3f);
}

TEST_F(VehicleDrivingTest, KeyboardDrivesThroughThePackageControls) {
    spawnCar();
    // No drive() call here: it would set an input override, and the keys are to reach the car
    // through the controls.
    holdKey(Key::W, true);
    step(100);
    EXPECT_GT(car->forwardSpeedKmh(), 40.0f);
    holdKey(Key::Left, true);
    step(10);
    EXPECT_LT(car->steerAngle(), -1.0f) << "left is negative";
    holdKey(Key::Left, false);
    // Left is let go before D is pressed, so the wheel has to cross the centre within the 20
    // steps.
    holdKey(Key::D, true);
    step(20);
    EXPECT_GT(car->steerAngle(), 1.0f);
    holdKey(Key::D, false);
    holdKey(Key::W, false);
    holdKey(Key::Down, true);
    const float before = car->forwardSpeedKmh();
    step(25);
    EXPECT_LT(car->forwardSpeedKmh(), before - 10.0f);
}

TEST_F(VehicleDrivingTest, KeysRampTheLockWhileAnalogueSteeringActsAtOnce) {
    spawnCar();
    drive(0.2f);
    step(50);
    // The override was needed only to get the car rolling; it is cleared so that the keys are
    // read.
    car->setInputOverride(std::nullopt);
    const float lock = car->steerLock();
    holdKey(Key::Right, true);  // the press arrives in the next frame's input phase, before its step
    step(5);
    EXPECT_NEAR(car->keySteer(), 5 * car->steerSpeed * Time::kFixedDeltaTime, 1e-5f) << "a tap steers a little";
    // The wheels turn by the ramp value times the lock at the present speed, so both have to be
    // read after the same step.
    EXPECT_NEAR(car->steerAngle(), car->keySteer() * car->steerLock(), 0.05f);
    step(8);
    EXPECT_FLOAT_EQ(car->keySteer(), 1.0f) << "full lock after 13 steps (0.26 s)";
    EXPECT_NEAR(car->steerAngle(), car->steerLock(), 0.05f);
    EXPECT_GT(car->steerLock(), lock * 0.8f);

    holdKey(Key::Right, false);
    holdKey(Key::Left, true);
    step(7);
    // The formula holds only as far as the centre, beyond which the slower build rate takes over.
    // Seven steps stay on the right-hand side and the eighth crosses.
    EXPECT_NEAR(car->keySteer(), 1.0f - 7 * car->steerReturnSpeed * Time::kFixedDeltaTime, 1e-5f) << "through the centre at the return rate";
    step(1);
    EXPECT_LT(car->keySteer(), 0.0f);
    step(20);
    EXPECT_FLOAT_EQ(car->keySteer(), -1.0f);
    holdKey(Key::Left, false);
    step(8);
    EXPECT_FLOAT_EQ(car->keySteer(), 0.0f) << "back in the centre within 0.16 s of the release";

    // From here the override steers by value and not by key, so a single step has to reach the
    // full angle asked for, even from 0.5 straight to -1.
    drive(0.2f, 0.5f);
    step(1);
    EXPECT_NEAR(car->steerAngle(), 0.5f * car->steerLock(), 0.05f) << "analogue steering is followed at once";
    drive(0.2f, -1.0f);
    step(1);
    EXPECT_NEAR(car->steerAngle(), -car->steerLock(), 0.05f);
}

TEST_F(VehicleDrivingTest, LockNarrowsWithSpeedToTheTightRadius) {
    spawnCar();
    drive(0.3f, 1.0f);
    step(50);
    EXPECT_NEAR(car->steerAngle(), car->maxSteerAngle, 3.0f) << "slow: the full lock";
    drive(1.0f, 0.0f);
    // Steering straight for 16 s lets the car reach a speed where the tight radius sets the lock;
    // the ASSERT stops the test if it did not.
    step(800);
    ASSERT_GT(car->speedKmh(), 120.0f);
    drive(1.0f, 1.0f);
    // One step is enough because this steering is not ramped, and the reading is taken before
    // cornering slows the car.
    step(1);
    // The radius is the wheelbase of 2.65 m over the tangent of the wheel angle.
    const float radius = 2.65f / std::tan(glm::radians(car->steerAngle()));
    EXPECT_NEAR(radius, car->steerTightRadius, 0.5f) << "fast: still as tight as the tightest curve";
}

TEST_F(VehicleDrivingTest, HandbrakeSlowsTheCarFasterThanCoasting) {
    spawnCar();
    drive(1.0f);
    step(250);
    const float from = car->speedKmh();
    // The arguments after the throttle are steering, handbrake and boost.
    drive(0.0f, 0.0f, true);
    step(50);
    const float handbraked = car->speedKmh();
    // At least 15 km/h must go within 1 s. Coasting about 400 m from 130 km/h loses only some 6
    // km/h a second on average.
    EXPECT_LT(handbraked, from - 15.0f);
    EXPECT_EQ(car->wheelsOnGround(), 4);
}

TEST_F(VehicleDrivingTest, BoostAddsDriveOnlyWhileHeld) {
    spawnCar();
    drive(1.0f, 0.0f, false, true);
    step(1);
    EXPECT_TRUE(car->boosting());
    step(1000);
    EXPECT_GT(car->speedKmh(), car->topSpeedKmh + 10.0f) << "the boost pushes past the engine's top speed";
    EXPECT_LE(car->speedKmh(), car->boostTopSpeedKmh + 2.0f);
    drive(1.0f);
    step(1);
    EXPECT_FALSE(car->boosting());
    // With the throttle still full, the car must fall back to the engine's own top speed within 6
    // s of the boost ending.
    step(300);
    EXPECT_LT(car->speedKmh(), car->topSpeedKmh + 3.0f);
}

TEST_F(VehicleDrivingTest, BoostButtonOfThePackageBoosts) {
    spawnCar();
    // Pressed through the controls, with no throttle and no override, so the drive forward can
    // come only from the boost.
    controls.press(DriveAction::Boost);
    step(2);
    EXPECT_TRUE(car->boosting());
    EXPECT_GT(car->forwardSpeedKmh(), 0.0f) << "boost alone drives forward";
    controls.release(DriveAction::Boost);
    step(1);
    EXPECT_FALSE(car->boosting());
}

struct StopCase {
    const char* what;
    float fromKmh;
    float within;  // metres to a halt
};

// The stop asks for a halt within stopDistance (25 m); above about 110 km/h the tyres cannot brake that
// hard and the distance grows with the speed, still well short of coasting (about 400 m from 130 km/h).
TEST_F(VehicleDrivingTest, StoppedEngineIgnoresTheDriverAndBrakesToAHalt) {
    // The distance allowed also gives the lower bound, 0.6 of it: from 50 km/h the car has to halt
    // between 8.4 and 14 m. Halting from there within 14 m takes about 6.9 m/s² on average.
    const StopCase cases[] = {{"town speed", 50.0f, 14.0f}, {"the tyres' limit", 100.0f, 26.0f}, {"top speed", 128.0f, 33.0f}};
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.what);
        spawnCar();
        drive(1.0f);
        while (car->forwardSpeedKmh() < c.fromKmh) step();
        const float z0 = z();
        car->stopEngine();
        EXPECT_FALSE(car->engineRunning());
        // Full throttle, full steering and boost are held throughout, so any input that got
        // through would show as sideways drift, boosting or a longer stop.
        drive(1.0f, 1.0f, false, true);
        int steps = 0;
        while (car->speedKmh() > 0.5f && steps < 1000) step(), ++steps;
        EXPECT_LT(z() - z0, c.within);
        EXPECT_GT(z() - z0, c.within * 0.6f) << "a firm stop, not a crash stop";
        EXPECT_NEAR(car->transform().position().x, 0.0f, 0.5f) << "straight on: the steering is ignored";
        EXPECT_FALSE(car->boosting());
        const vec3 at = car->transform().position();
        // 6 s with the throttle still held: the brakes must keep the car in place and not let go
        // once it stands.
        step(300);
        EXPECT_LT(glm::distance(car->transform().position(), at), 0.05f) << "and held there";
        // The same input is still set, so the car has to pull away and steer without a new drive()
        // call.
        car->startEngine();
        step(100);
        EXPECT_GT(car->steerAngle(), 0.5f);
        EXPECT_GT(car->speedKmh(), 20.0f);
        // Every case spawns its own car at the start, so the old one has to be gone first.
        engine.scene().destroy(car->gameObject());
    }
}

TEST_F(VehicleDrivingTest, FrozenVehicleHoldsStillAndDrivesOnWhenReleased) {
    spawnCar();
    drive(1.0f);
    step(150);
    // Kinematic takes the body out of the simulation while the throttle stays on. The speed has to
    // read exactly 0 although the car was moving when it was frozen.
    car->body()->setKinematic(true);
    const vec3 at = car->transform().position();
    step(100);
    EXPECT_EQ(car->transform().position(), at);
    EXPECT_EQ(car->speedKmh(), 0.0f);
    car->transform().setPosition(at + vec3(0, 3, 0));  // a respawn lifts it
    car->transform().setRotation(quat(1, 0, 0, 0));
    car->body()->setKinematic(false);
    // The drop from 3 m takes about 0.8 s, which leaves some 1.2 s of the 2 s to settle and pass
    // 30 km/h.
    step(100);
    EXPECT_EQ(car->wheelsOnGround(), 4);
    EXPECT_GT(car->forwardSpeedKmh(), 30.0f);
    EXPECT_NEAR(car->transform().position().y, 0.11f, 0.05f);
}

TEST_F(VehicleDrivingTest, HeavierBodySitsTheSameAndPullsAwaySlower) {
    spawnCar();
    const float rideHeight = car->transform().position().y;
    // Changed after the car has settled. The suspension has to carry the new weight at the same
    // height, or the body would sag by more than the 3 cm allowed.
    car->body()->setMass(5000.0f);
    step(50);
    EXPECT_EQ(car->wheelsOnGround(), 4);
    EXPECT_NEAR(car->transform().position().y, rideHeight, 0.03f);
    drive(1.0f);
    step(100);
    // The same drive force on 5000 kg instead of 1500 kg gives about 60 * 1500 / 5000 = 18 km/h,
    // inside the two bounds.
    EXPECT_LT(car->speedKmh(), 35.0f) << "a 1500 kg car makes about 60 km/h in 2 s";
    EXPECT_GT(car->speedKmh(), 10.0f);
}

TEST_F(VehicleDrivingTest, AHeavierBodyBrakesAsHardAsItWasBuiltTo) {
    float stopped[2] = {};  // metres from full brake at 20 m/s to a halt: as built, then made 3.5 times heavier
    for (int heavy = 0; heavy < 2; ++heavy) {
        // The heavy run gets its own road 20 m to the side, so the two runs do not share a track.
        road(-50.0f, 400.0f, 0.0f, 8.0f, heavy * 20.0f);
        spawnCar({heavy * 20.0f, 0.5f, 0.0f});
        if (heavy) car->body()->setMass(car->body()->mass() * 3.5f);
        // Lets the wheels settle under the changed load before the braking is measured.
        step(10);
        // The speed is set directly, because a heavier car would take longer to reach it and both
        // must brake from the same 20 m/s.
        car->body()->setVelocity({0.0f, 0.0f, 20.0f});
        const float from = car->transform().position().z;
        drive(-1.0f);
        // Stops counting at 1 km/h, since the back pedal is still held and would go on to reverse
        // the car.
        for (int i = 0; i < 500 && car->forwardSpeedKmh() > 1.0f; ++i) step(1);
        stopped[heavy] = car->transform().position().z - from;
        drive(0.0f);
    }
    EXPECT_GT(stopped[0], 5.0f);
    // With a fixed brake force, 3.5 times the mass would need 3.5 times the distance; staying
    // within 15% means the force has grown with the mass.
    EXPECT_NEAR(stopped[1], stopped[0], 0.15f * stopped[0]) << "the brakes grip with the load";
}

}  // namespace
}  // namespace eng::test
