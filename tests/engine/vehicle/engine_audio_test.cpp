/*
 * Checks that engineLoad rises evenly from idle to limit, (3850 - 900) / 5900 = 0.5, and is
 * clamped to 0 and 1 outside.
 */
#include "engine/vehicle/engine_audio.h"

#include <gtest/gtest.h>

TEST(EngineAudio, LoadRisesFromIdleToTheLimit) {
    const struct {
        float rpm, load;
    } cases[] = {{900, 0.0f}, {500, 0.0f}, {3850, 0.5f}, {6800, 1.0f}, {9000, 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(eng::engineLoad(c.rpm, 900, 6800), c.load) << c.rpm;
    EXPECT_FLOAT_EQ(eng::engineLoad(3000, 900, 900), 0.0f);  // a broken range stays at idle
}
