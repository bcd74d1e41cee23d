// When the car counts as landed, and how loud a landing is.
#include "game/driving/driving_sounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float kStep = 0.02f;  // one physics step

TEST(DrivingSounds, ALandingIsTheFirstWheelDownAfterAJump) {
    struct Case {
        const char* name;
        std::string wheels;   // wheels down per step, one digit each; 'k' a step with the body held still
        std::string landings; // '^' under each step that must be a landing
    };
    // 15 steps (0.3 s) in the air make a jump; 14 do not.
    const std::string jump(15, '0'), hop(14, '0');
    const Case cases[] = {
        {"a jump lands on its first wheel down", "44" + jump + "1234", "  " + std::string(15, ' ') + "^   "},
        {"a hop over a bump is no landing", "44" + hop + "44", std::string(18, ' ')},
        {"one wheel down in the air ends the flight", "4" + hop + "1" + hop + "4", std::string(31, ' ')},
        {"two jumps, two landings", jump + "4" + jump + "2", std::string(15, ' ') + "^" + std::string(15, ' ') + "^"},
        {"held still in the air, then released onto the road", "0000000000k" + hop + "4", std::string(26, ' ')},
        {"held still after a jump", jump + "k4", std::string(17, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.wheels.size(), c.landings.size());
        game::AirTime air;
        std::string got;
        for (char w : c.wheels) {
            const bool frozen = w == 'k';
            got += game::landedThisStep(air, frozen ? 0 : w - '0', frozen, kStep) ? '^' : ' ';
        }
        EXPECT_EQ(got, c.landings);
    }
}

TEST(DrivingSounds, AHarderLandingIsLouder) {
    EXPECT_EQ(game::landingVolume(0.0f), 0.35f);
    EXPECT_EQ(game::landingVolume(-3.0f), 0.35f) << "going up is the softest";
    EXPECT_EQ(game::landingVolume(3.0f), 0.35f);
    EXPECT_FLOAT_EQ(game::landingVolume(10.0f), 0.5f);
    EXPECT_EQ(game::landingVolume(20.0f), 1.0f);
    EXPECT_EQ(game::landingVolume(80.0f), 1.0f);
}

}  // namespace
