// The rules the autopilots on the keys decide by: when a beginner presses, holds and lets go of a
// steering key, and how fast a driver goes now for a slower stretch it sees ahead.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "game/driving/autopilot.h"

namespace gametest {
namespace {

TEST(NoviceSteering, HoldsPastTheWantedWheelThenCorrects) {
    constexpr float kOvershoot = 0.15f, kSlack = 0.25f;
    const struct {
        const char* what;
        int held;
        float wheel, wanted;
        int expected;
    } cases[] = {
        {"near enough: no key", 0, 0.0f, 0.2f, 0},
        {"far off: presses towards it", 0, 0.0f, 0.3f, 1},
        {"far off the other way", 0, 0.0f, -0.3f, -1},
        {"reached the wanted wheel: still holds", 1, 0.3f, 0.3f, 1},
        {"just short of the overshoot: holds", 1, 0.44f, 0.3f, 1},
        {"past the overshoot: lets go", 1, 0.46f, 0.3f, 0},
        {"far past it: the other key", 1, 0.6f, 0.3f, -1},
        {"holding left, past it: lets go", -1, -0.5f, -0.3f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::noviceSteerKey(c.held, c.wheel, c.wanted, kOvershoot, kSlack), c.expected) << c.what;
}

TEST(BrakingAhead, SlowsInTimeForTheSlowestStretchItCanReach) {
    const std::vector<float> speeds = {28.0f, 14.0f, 28.0f}, distances = {10.0f, 40.0f, 60.0f};
    // From 40 m ahead at 14 m/s, slowing at 7 m/s²: sqrt(14² + 2·7·40) = sqrt(756).
    EXPECT_NEAR(game::speedForStretchesAhead(30.0f, speeds, distances, 7.0f), std::sqrt(756.0f), 1e-3f);
    EXPECT_FLOAT_EQ(game::speedForStretchesAhead(20.0f, speeds, distances, 7.0f), 20.0f) << "slow enough already";
    EXPECT_GT(game::speedForStretchesAhead(30.0f, speeds, distances, 10.0f), game::speedForStretchesAhead(30.0f, speeds, distances, 7.0f))
        << "counting on harder braking, it brakes later";
    EXPECT_FLOAT_EQ(game::speedForStretchesAhead(30.0f, {}, {}, 7.0f), 30.0f) << "nothing ahead";
}

}  // namespace
}  // namespace gametest
