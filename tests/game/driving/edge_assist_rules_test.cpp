// The soft edge's rule: it steers back only a car about to reach an edge, the harder the sooner it
// would, and never a car already coming back, one wandering at a walk, or one past the edge.
#include <gtest/gtest.h>

#include "game/driving/edge_assist_rules.h"

namespace {

struct SteerCase {
    const char* what;
    float offset;  // metres right of the centre line
    float drift;   // m/s to the right
    float steer;   // share of the key lock asked, right positive
};

TEST(EdgeAssistRules, SteersBackByTheTimeLeftToTheEdge) {
    const game::EdgeAssistDef def{.halfWidth = 6.0f, .horizon = 1.5f, .urgent = 0.5f, .maxShare = 1.0f};
    const SteerCase cases[] = {
        {"in the middle, going straight", 0.0f, 0.0f, 0.0f},
        {"a walk's drift, near the edge", 5.5f, 0.4f, 0.0f},
        {"reaching the right edge in 3 s", 0.0f, 2.0f, 0.0f},
        {"reaching the right edge in 1.5 s: it begins", 3.0f, 2.0f, 0.0f},
        {"reaching the right edge in 1 s: half", 2.0f, 4.0f, -0.5f},
        {"reaching the right edge in 0.5 s: all", 4.0f, 4.0f, -1.0f},
        {"reaching the right edge in 0.25 s: still all", 5.0f, 4.0f, -1.0f},
        {"reaching the left edge in 1 s: half, to the right", -2.0f, -4.0f, 0.5f},
        {"near the right edge but coming back", 5.0f, -3.0f, 0.0f},
        {"right of centre, drifting to the far left edge in 1 s", 1.0f, -7.0f, 0.5f},
        {"past the right edge", 6.5f, 4.0f, 0.0f},
    };
    for (const SteerCase& c : cases) EXPECT_NEAR(game::edgeAssistSteer(def, c.offset, c.drift), c.steer, 1e-4f) << c.what;
}

TEST(EdgeAssistRules, AskNoMoreThanItsShare) {
    const game::EdgeAssistDef def{.halfWidth = 6.0f, .horizon = 1.5f, .urgent = 0.5f, .maxShare = 0.6f};
    EXPECT_FLOAT_EQ(game::edgeAssistSteer(def, 5.0f, 10.0f), -0.6f);
    EXPECT_FLOAT_EQ(game::edgeAssistSteer({.horizon = 0.5f, .urgent = 0.5f}, 4.0f, 10.0f), 0.0f) << "a horizon no longer than the urgent time asks nothing";
}

}  // namespace
