// The free rules of driving: pedals, steering lock and rate, gearbox, torque curve, limiter.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/vehicle/drive_rules.h"

namespace eng {
namespace {

struct PedalCase {
    float throttle, forwardKmh;
    Pedals want;
};

TEST(DriveRulesTest, PedalsBrakeAgainstTheMotionAndDriveNearAStandstill) {
    const PedalCase cases[] = {
        {1.0f, 50.0f, {1.0f, 0.0f}},    // accelerate forwards
        {-1.0f, 50.0f, {0.0f, 1.0f}},   // back while rolling forwards: brake
        {-0.5f, 2.0f, {-0.5f, 0.0f}},   // back near a standstill: reverse
        {-1.0f, -20.0f, {-1.0f, 0.0f}}, // keep reversing
        {1.0f, -20.0f, {0.0f, 1.0f}},   // forward while rolling back: brake
        {0.7f, -2.9f, {0.7f, 0.0f}},    // forward near a standstill: drive
        {0.0f, 80.0f, {0.0f, 0.0f}},    // coast
        {3.0f, 0.0f, {1.0f, 0.0f}},     // clamped
    };
    for (const auto& c : cases) {
        const Pedals p = pedalsFor(c.throttle, c.forwardKmh, 3.0f);
        EXPECT_FLOAT_EQ(p.drive, c.want.drive) << c.throttle << " at " << c.forwardKmh;
        EXPECT_FLOAT_EQ(p.brake, c.want.brake) << c.throttle << " at " << c.forwardKmh;
    }
}

TEST(DriveRulesTest, SteeringLockAsksTheSameSidewaysPullAtSpeed) {
    EXPECT_FLOAT_EQ(steerLimitDeg(0.0f, 32.0f, 1.0f, 2.65f, 14.0f), 32.0f);
    EXPECT_FLOAT_EQ(steerLimitDeg(10.0f, 32.0f, 1.0f, 2.65f, 14.0f), 32.0f) << "capped at the full lock";
    for (float kmh : {60.0f, 100.0f, 130.0f}) {
        const float v = kmh / 3.6f;
        const float deg = steerLimitDeg(kmh, 32.0f, 0.1f, 2.65f, 14.0f);
        const float radius = 2.65f / std::tan(deg * 3.14159265f / 180.0f);
        EXPECT_NEAR(v * v / radius, 14.0f, 0.01f) << kmh;
    }
    EXPECT_FLOAT_EQ(steerLimitDeg(300.0f, 32.0f, 1.0f, 2.65f, 14.0f), 1.0f) << "never below the floor";
    EXPECT_FLOAT_EQ(steerLimitDeg(-130.0f, 32.0f, 1.0f, 2.65f, 14.0f), steerLimitDeg(130.0f, 32.0f, 1.0f, 2.65f, 14.0f));
}

TEST(DriveRulesTest, SteeringMovesAtItsRateAndReturnsAtItsOwn) {
    EXPECT_FLOAT_EQ(approachSteer(0.0f, 1.0f, 2.0f, 5.0f, 0.1f), 0.2f);
    EXPECT_FLOAT_EQ(approachSteer(0.9f, 1.0f, 2.0f, 5.0f, 0.1f), 1.0f) << "no overshoot";
    EXPECT_FLOAT_EQ(approachSteer(0.8f, 0.0f, 2.0f, 5.0f, 0.1f), 0.3f) << "back to the centre faster";
    EXPECT_FLOAT_EQ(approachSteer(0.2f, -1.0f, 2.0f, 5.0f, 0.1f), -0.3f) << "across the centre at the return rate";
    EXPECT_FLOAT_EQ(approachSteer(-0.5f, -0.5f, 2.0f, 5.0f, 0.1f), -0.5f);
}

TEST(DriveRulesTest, GearboxShiftsOneGearAtATimeWithinItsGears) {
    EXPECT_EQ(nextGear(0, 4, 6500.0f, 6200.0f, 3000.0f), 1);
    EXPECT_EQ(nextGear(3, 4, 6500.0f, 6200.0f, 3000.0f), 3) << "no gear above the top";
    EXPECT_EQ(nextGear(2, 4, 2000.0f, 6200.0f, 3000.0f), 1);
    EXPECT_EQ(nextGear(0, 4, 900.0f, 6200.0f, 3000.0f), 0) << "no gear below the first";
    EXPECT_EQ(nextGear(1, 4, 4000.0f, 6200.0f, 3000.0f), 1);
    EXPECT_EQ(nextGear(7, 4, 4000.0f, 6200.0f, 3000.0f), 3) << "an out-of-range gear is brought back";
    EXPECT_EQ(nextGear(0, 0, 9000.0f, 6200.0f, 3000.0f), 0);
}

TEST(DriveRulesTest, EngineSpeedTorqueAndLimiter) {
    EXPECT_FLOAT_EQ(engineRpm(0.0f, 10.0f, 900.0f), 900.0f) << "idle at a standstill";
    EXPECT_NEAR(engineRpm(10.0f, 10.0f, 900.0f), 100.0f * 60.0f / (2.0f * 3.14159265f), 0.1f);
    EXPECT_NEAR(engineRpm(-10.0f, 10.0f, 900.0f), engineRpm(10.0f, 10.0f, 900.0f), 1e-3f);
    EXPECT_FLOAT_EQ(torqueFraction(3000.0f, 6800.0f), 1.0f);
    EXPECT_NEAR(torqueFraction(6800.0f, 6800.0f), 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(torqueFraction(6801.0f, 6800.0f), 0.0f);
    EXPECT_FLOAT_EQ(speedLimiter(100.0f, 130.0f), 1.0f);
    EXPECT_FLOAT_EQ(speedLimiter(130.0f, 130.0f), 0.0f);
    EXPECT_GT(speedLimiter(125.0f, 130.0f), 0.0f);
    EXPECT_LT(speedLimiter(125.0f, 130.0f), 1.0f);
    EXPECT_FLOAT_EQ(speedLimiter(150.0f, 130.0f), 0.0f);
}

}  // namespace
}  // namespace eng
