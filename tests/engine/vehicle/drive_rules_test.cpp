// The free rules of driving: pedals, steering lock, the keys' lock and ramp, engine stop, gearbox, torque curve, limiter.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/vehicle/drive_rules.h"

namespace eng {
namespace {

// Checks the driving rules as free functions, with no engine or scene: what a call needs, such as
// the current gear or steering value, goes in as an argument. Tables of cases feed the pedal,
// lock, key rate and ramp rules, while short lists of calls cover the rest. Where a rule follows
// from motion, the expected value is worked out here from v² / a or v² / 2d, with km/h divided by
// 3.6 to get m/s. The analogue lock also serves as the upper bound for the key lock, and the ramp
// is stepped in a loop to time whole swings.
struct PedalCase {
    float throttle, forwardKmh;
    Pedals want;
};

TEST(DriveRulesTest, PedalsBrakeAgainstTheMotionAndDriveNearAStandstill) {
    // The 3 km/h passed below is the band round a standstill in which the throttle drives either
    // way. At 2 km/h a throttle of -0.5 is reverse drive, while at 50 km/h -1 becomes a brake of
    // 1: the brake is a positive amount, and drive is 0 meanwhile.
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

struct LockCase {
    const char* what;
    float kmh, lateralGrip, tightRadius;
    float wantRadius;  // metres the full lock turns (kinematically); 0: capped at the maximum lock
};

TEST(DriveRulesTest, SteeringLockHoldsTheGripUntilItTurnsTheTightRadius) {
    constexpr float kWheelbase = 2.65f, kMax = 32.0f;
    // The radius asked for is the smaller of v² / a and the tight radius. With 22 for both they
    // meet at 22 m/s, which is 79.2 km/h. At 20 km/h the grip would allow 1.4 m, but 32 degrees of
    // lock on this wheelbase turns no tighter than about 4.2 m, so the maximum lock applies.
    const LockCase cases[] = {
        {"standing", 0.0f, 22.0f, 22.0f, 0.0f},
        {"walking pace: the maximum lock", 20.0f, 22.0f, 22.0f, 0.0f},
        {"60 km/h asks the grip: v² / a", 60.0f, 22.0f, 22.0f, (60.0f / 3.6f) * (60.0f / 3.6f) / 22.0f},
        {"just below the crossover (79.2 km/h)", 79.0f, 22.0f, 22.0f, (79.0f / 3.6f) * (79.0f / 3.6f) / 22.0f},
        {"100 km/h still turns the tight radius", 100.0f, 22.0f, 22.0f, 22.0f},
        {"top speed", 125.0f, 22.0f, 22.0f, 22.0f},
        {"boosting", 155.0f, 22.0f, 22.0f, 22.0f},
        {"backwards as forwards", -60.0f, 22.0f, 22.0f, (60.0f / 3.6f) * (60.0f / 3.6f) / 22.0f},
        {"a tighter track", 125.0f, 22.0f, 16.0f, 16.0f},
        {"more grip turns tighter at the same speed", 75.0f, 30.0f, 22.0f, (75.0f / 3.6f) * (75.0f / 3.6f) / 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float deg = steerLockDeg(c.kmh, kMax, kWheelbase, c.lateralGrip, c.tightRadius);
        if (c.wantRadius == 0.0f) {
            EXPECT_FLOAT_EQ(deg, kMax);
            continue;
        }
        // Strictly below the maximum, so that the radius checked next comes from the rule and not
        // from the cap.
        EXPECT_LT(deg, kMax);
        // Turns the lock back into a radius with r = wheelbase / tan(lock), so the table can be
        // written in metres. At 60 km/h the 12.6 m wanted is a lock of about 11.9 degrees.
        EXPECT_NEAR(kWheelbase / std::tan(deg * 3.14159265f / 180.0f), c.wantRadius, 0.01f);
    }
}

struct KeyCase {
    const char* what;
    float kmh;
    float wantRadius;  // metres the full key lock turns (kinematically); 0: capped at the maximum lock
    float wantRate;    // full locks per second a held key builds
};

TEST(DriveRulesTest, KeysAskTheGripAtEverySpeedAndBuildSlowerFast) {
    constexpr float kWheelbase = 2.65f, kMax = 32.0f, kGrip = 22.0f, kBuild = 4.0f, kEase = 60.0f;
    auto grip = [](float kmh) { return (kmh / 3.6f) * (kmh / 3.6f) / kGrip; };
    // The rate stays at the full build up to the ease speed and then falls as ease / speed: at 100
    // km/h it is 4 * 60 / 100 = 2.4 full locks per second.
    const KeyCase cases[] = {
        {"standing", 0.0f, 0.0f, kBuild},
        {"walking pace: the maximum lock", 20.0f, 0.0f, kBuild},
        {"up to the ease speed as fast as ever", 60.0f, grip(60.0f), kBuild},
        {"past the analogue lock's tight radius it keeps to the grip", 100.0f, grip(100.0f), kBuild * 0.6f},
        {"twice the ease speed: half as fast", 120.0f, grip(120.0f), kBuild * 0.5f},
        {"boosting", 155.0f, grip(155.0f), kBuild * kEase / 155.0f},
        {"backwards as forwards", -100.0f, grip(100.0f), kBuild * 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(keySteerRate(c.kmh, kBuild, kEase), c.wantRate, 1e-5f);
        const float deg = keySteerLockDeg(c.kmh, kMax, kWheelbase, kGrip);
        // Below the crossover both locks follow the grip and coincide, hence the small tolerance.
        // Above it the keys turn less: at 100 km/h the grip gives 35 m against the analogue lock's
        // 22 m.
        EXPECT_LE(deg, steerLockDeg(c.kmh, kMax, kWheelbase, kGrip, 22.0f) + 1e-5f) << "never more than the analogue lock";
        if (c.wantRadius == 0.0f) {
            EXPECT_FLOAT_EQ(deg, kMax);
            continue;
        }
        EXPECT_NEAR(kWheelbase / std::tan(deg * 3.14159265f / 180.0f), c.wantRadius, 0.01f);
    }
}

struct RampCase {
    const char* what;
    float current, target, want;
};

TEST(DriveRulesTest, KeySteeringRampsOutAndReturnsFasterThroughTheCentre) {
    constexpr float kBuild = 4.0f, kReturn = 7.0f, kStep = 0.02f;
    // One step moves the value by 4 * 0.02 = 0.08 outwards or 7 * 0.02 = 0.14 back to the centre.
    // In the crossing case 0.07 takes 0.01 s to return, and the 0.01 s left builds 0.04 to the
    // other side.
    const RampCase cases[] = {
        {"a press builds", 0.0f, 1.0f, 0.08f},
        {"and left is the mirror", 0.0f, -1.0f, -0.08f},
        {"builds on", 0.5f, 1.0f, 0.58f},
        {"no overshoot at full lock", 0.96f, 1.0f, 1.0f},
        {"held at full lock", -1.0f, -1.0f, -1.0f},
        {"a release returns faster", 1.0f, 0.0f, 0.86f},
        {"and stops at the centre", -0.1f, 0.0f, 0.0f},
        {"the other key returns first", 0.5f, -1.0f, 0.36f},
        {"crossing the centre within a step builds for the rest of it", 0.07f, -1.0f, -0.04f},
        {"both keys (0) centre", 0.3f, 0.0f, 0.16f},
        {"at rest", 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(rampSteer(c.current, c.target, kBuild, kReturn, kStep), c.want, 1e-5f) << c.what;

    auto secondsTo = [&](float from, float target) {
        int steps = 0;
        // The exact comparison relies on the ramp landing on its target instead of stepping over
        // it; the cap of 1000 steps ends the loop if it does not.
        for (float s = from; s != target && steps < 1000; ++steps) s = rampSteer(s, target, kBuild, kReturn, kStep);
        return static_cast<float>(steps) * kStep;
    };
    // 1 / 0.08 is 12.5 steps, so the lock is reached on the 13th, after 0.26 s. The way back takes
    // 1 / 0.14, about 7.1 steps, so 8 of them and 0.16 s.
    EXPECT_NEAR(secondsTo(0.0f, 1.0f), 0.26f, 1e-4f) << "full lock in a quarter of a second, in whole steps";
    EXPECT_NEAR(secondsTo(1.0f, 0.0f), 0.16f, 1e-4f);
    EXPECT_NEAR(secondsTo(1.0f, -1.0f), 1.0f / kReturn + 1.0f / kBuild, kStep) << "full right to full left";
}

TEST(DriveRulesTest, EngineStopBrakesToAHaltWithinItsDistance) {
    // The deceleration that stops within d metres is v² / 2d, and the 50 is twice the 25 m passed
    // in. At 30 km/h that would be only 1.4 m/s², so the least value of 8 takes over.
    EXPECT_NEAR(stopBrakeDeceleration(118.0f, 25.0f, 8.0f), (118.0f / 3.6f) * (118.0f / 3.6f) / 50.0f, 1e-3f);
    EXPECT_NEAR(stopBrakeDeceleration(155.0f, 25.0f, 8.0f), (155.0f / 3.6f) * (155.0f / 3.6f) / 50.0f, 1e-3f) << "harder from a boost";
    EXPECT_FLOAT_EQ(stopBrakeDeceleration(30.0f, 25.0f, 8.0f), 8.0f) << "slow: the least";
    EXPECT_FLOAT_EQ(stopBrakeDeceleration(0.0f, 25.0f, 8.0f), 8.0f) << "standing: held";
}

TEST(DriveRulesTest, GearboxShiftsOneGearAtATimeWithinItsGears) {
    // Gears count from 0, so with 4 of them the top one is 3. Between the 3000 and 6200 rpm
    // thresholds the gear is kept.
    EXPECT_EQ(nextGear(0, 4, 6500.0f, 6200.0f, 3000.0f), 1);
    EXPECT_EQ(nextGear(3, 4, 6500.0f, 6200.0f, 3000.0f), 3) << "no gear above the top";
    EXPECT_EQ(nextGear(2, 4, 2000.0f, 6200.0f, 3000.0f), 1);
    EXPECT_EQ(nextGear(0, 4, 900.0f, 6200.0f, 3000.0f), 0) << "no gear below the first";
    EXPECT_EQ(nextGear(1, 4, 4000.0f, 6200.0f, 3000.0f), 1);
    EXPECT_EQ(nextGear(7, 4, 4000.0f, 6200.0f, 3000.0f), 3) << "an out-of-range gear is brought back";
    // With no gears at all the answer is still 0, even at an engine speed that would shift up.
    EXPECT_EQ(nextGear(0, 0, 9000.0f, 6200.0f, 3000.0f), 0);
}

TEST(DriveRulesTest, EngineSpeedTorqueAndLimiter) {
    EXPECT_FLOAT_EQ(engineRpm(0.0f, 10.0f, 900.0f), 900.0f) << "idle at a standstill";
    // The first two arguments multiply to 100 rad/s, about 955 rpm, which is just above the idle
    // speed and so is not raised to it.
    EXPECT_NEAR(engineRpm(10.0f, 10.0f, 900.0f), 100.0f * 60.0f / (2.0f * 3.14159265f), 0.1f);
    EXPECT_NEAR(engineRpm(-10.0f, 10.0f, 900.0f), engineRpm(10.0f, 10.0f, 900.0f), 1e-3f);
    EXPECT_FLOAT_EQ(torqueFraction(3000.0f, 6800.0f), 1.0f);
    // The torque has fallen to 0.6 at the highest engine speed and is cut to nothing just past it,
    // so there is a step here and not a fade to zero.
    EXPECT_NEAR(torqueFraction(6800.0f, 6800.0f), 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(torqueFraction(6801.0f, 6800.0f), 0.0f);
    EXPECT_FLOAT_EQ(speedLimiter(100.0f, 130.0f), 1.0f);
    EXPECT_FLOAT_EQ(speedLimiter(130.0f, 130.0f), 0.0f);
    // Somewhere below the limit the drive starts to fade; only the two ends are fixed, so the
    // shape between them may change freely.
    EXPECT_GT(speedLimiter(125.0f, 130.0f), 0.0f);
    EXPECT_LT(speedLimiter(125.0f, 130.0f), 1.0f);
    EXPECT_FLOAT_EQ(speedLimiter(150.0f, 130.0f), 0.0f);
}

}  // namespace
}  // namespace eng
