// The vehicle on real Bullet tracks: speed, brakes, reverse, boost, handbrake, engine stop, freeze.
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace eng::test {
namespace {

class VehicleDrivingTest : public VehicleTest {
protected:
    void SetUp() override { road(-50, 1200); }
    float z() const { return car->transform().position().z; }
};

TEST_F(VehicleDrivingTest, AcceleratesToItsTopSpeedBrakesReversesAndReportsDirection) {
    spawnCar();
    EXPECT_LT(car->speedKmh(), 0.5f) << "at rest after settling";
    drive(1.0f);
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
    int steps = 0;
    while (car->forwardSpeedKmh() > car->reverseEngageKmh && steps < 1000) step(), ++steps;
    EXPECT_LT(steps * Time::kFixedDeltaTime, 5.0f) << "stops from top speed within 5 s";
    EXPECT_LT(z() - brakeFrom, 90.0f) << "and within 90 m";
    EXPECT_EQ(car->direction(), TravelDirection::Forward);

    step(100);  // still holding back: it backs up
    EXPECT_LT(car->forwardSpeedKmh(), -5.0f);
    EXPECT_EQ(car->direction(), TravelDirection::Backward);
    EXPECT_EQ(car->gear(), -1);
    step(300);
    EXPECT_NEAR(car->forwardSpeedKmh(), -car->reverseTopSpeedKmh, 2.0f);

    drive(1.0f);  // forward while rolling back brakes first
    step(10);
    EXPECT_LT(car->forwardSpeedKmh(), 0.0f);
    EXPECT_GT(car->forwardSpeedKmh(), -car->reverseTopSpeedKmh);
    drive(0.0f);
    step(500);
    EXPECT_LT(car->speedKmh(), 1.0f) << "coasting to a stop";
}

TEST_F(VehicleDrivingTest, SpeedIsTheLengthOfTheBodysVelocity) {
    spawnCar();
    drive(1.0f, 0.5f);
    step(150);
    EXPECT_FLOAT_EQ(car->speedKmh(), glm::length(car->body()->velocity()) * 3.6f);
    EXPECT_GT(car->speedKmh(), car->forwardSpeedKmh() - 1e-3f);
}

TEST_F(VehicleDrivingTest, KeyboardDrivesThroughThePackageControls) {
    spawnCar();
    holdKey(Key::W, true);
    step(100);
    EXPECT_GT(car->forwardSpeedKmh(), 40.0f);
    holdKey(Key::Left, true);
    step(10);
    EXPECT_LT(car->steerAngle(), -1.0f) << "left is negative";
    holdKey(Key::Left, false);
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

TEST_F(VehicleDrivingTest, SteeringNarrowsWithSpeed) {
    spawnCar();
    drive(0.3f, 1.0f);
    step(50);
    const float slowLock = car->steerAngle();
    EXPECT_NEAR(slowLock, car->maxSteerAngle, 3.0f);
    drive(1.0f, 0.0f);
    step(400);
    drive(1.0f, 1.0f);
    step(25);
    EXPECT_GT(car->steerAngle(), 0.0f);
    EXPECT_LT(car->steerAngle(), slowLock / 5.0f);
}

TEST_F(VehicleDrivingTest, HandbrakeSlowsTheCarFasterThanCoasting) {
    spawnCar();
    drive(1.0f);
    step(250);
    const float from = car->speedKmh();
    drive(0.0f, 0.0f, true);
    step(50);
    const float handbraked = car->speedKmh();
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
    step(300);
    EXPECT_LT(car->speedKmh(), car->topSpeedKmh + 3.0f);
}

TEST_F(VehicleDrivingTest, BoostButtonOfThePackageBoosts) {
    spawnCar();
    controls.press(DriveAction::Boost);
    step(2);
    EXPECT_TRUE(car->boosting());
    EXPECT_GT(car->forwardSpeedKmh(), 0.0f) << "boost alone drives forward";
    controls.release(DriveAction::Boost);
    step(1);
    EXPECT_FALSE(car->boosting());
}

TEST_F(VehicleDrivingTest, StoppedEngineIgnoresTheDriverAndCoasts) {
    spawnCar();
    drive(1.0f);
    step(200);
    const float from = car->speedKmh();
    car->stopEngine();
    EXPECT_FALSE(car->engineRunning());
    drive(1.0f, 1.0f, false, true);
    step(100);
    EXPECT_LT(car->speedKmh(), from - 2.0f);
    EXPECT_GT(car->speedKmh(), from - 30.0f) << "coasting, not braking hard";
    EXPECT_NEAR(car->steerAngle(), 0.0f, 1e-3f);
    EXPECT_FALSE(car->boosting());
    car->startEngine();
    step(100);
    EXPECT_GT(car->steerAngle(), 0.5f);
}

TEST_F(VehicleDrivingTest, FrozenVehicleHoldsStillAndDrivesOnWhenReleased) {
    spawnCar();
    drive(1.0f);
    step(150);
    car->body()->setKinematic(true);
    const vec3 at = car->transform().position();
    step(100);
    EXPECT_EQ(car->transform().position(), at);
    EXPECT_EQ(car->speedKmh(), 0.0f);
    car->transform().setPosition(at + vec3(0, 3, 0));  // a respawn lifts it
    car->transform().setRotation(quat(1, 0, 0, 0));
    car->body()->setKinematic(false);
    step(100);
    EXPECT_EQ(car->wheelsOnGround(), 4);
    EXPECT_GT(car->forwardSpeedKmh(), 30.0f);
    EXPECT_NEAR(car->transform().position().y, 0.11f, 0.05f);
}

TEST_F(VehicleDrivingTest, HeavierBodySitsTheSameAndPullsAwaySlower) {
    spawnCar();
    const float rideHeight = car->transform().position().y;
    car->body()->setMass(5000.0f);
    step(50);
    EXPECT_EQ(car->wheelsOnGround(), 4);
    EXPECT_NEAR(car->transform().position().y, rideHeight, 0.03f);
    drive(1.0f);
    step(100);
    EXPECT_LT(car->speedKmh(), 35.0f) << "a 1500 kg car makes about 60 km/h in 2 s";
    EXPECT_GT(car->speedKmh(), 10.0f);
}

}  // namespace
}  // namespace eng::test
