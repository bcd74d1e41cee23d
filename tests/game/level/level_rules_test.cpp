#include "game/level/level_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(LevelRules, StarRating) {
    struct Case {
        int collected, counted;
        float left, limit;
        int stars;
    };
    const Case cases[] = {
        {0, 12, 10.0f, 90.0f, 1},  // no coin, little time
        {8, 12, 10.0f, 90.0f, 2},  // 12 / 1.5 = 8 earns the coin star
        {7, 12, 30.0f, 90.0f, 2},  // 30 s of 90 earns the time star
        {7, 10, 29.9f, 90.0f, 2},  // 10 / 1.5 = 6.67: seven coins are enough
        {6, 10, 29.9f, 90.0f, 1},
        {0, 0, 0.0f, 90.0f, 2},    // no counted coins: the coin star comes free
        {12, 12, 45.3f, 90.0f, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::starRating(c.collected, c.counted, c.left, c.limit), c.stars)
            << c.collected << "/" << c.counted << " " << c.left << "/" << c.limit;
}

// The fewest coins and whole seconds that earn each star: one fewer must not.
TEST(LevelRules, StarThresholds) {
    struct Case {
        int counted;
        float limit;
        int coins, seconds;
    };
    const Case cases[] = {
        {10, 25.0f, 7, 9},    // 6.67 coins, 8.33 s: both round up
        {12, 30.0f, 8, 10},   // exact thirds and fractions earn at the value itself
        {14, 40.0f, 10, 14},
        {1, 92.5f, 1, 31},
        {0, 90.0f, 0, 30},    // nothing counted: the coin star is free
        {5, 0.0f, 4, 0},      // no limit: the time star is free
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counted << " coins, " << c.limit << " s");
        EXPECT_EQ(game::coinsForCoinStar(c.counted), c.coins);
        EXPECT_EQ(game::secondsForTimeStar(c.limit), c.seconds);
        const float left = static_cast<float>(c.seconds);
        EXPECT_EQ(game::starRating(c.coins, c.counted, left, c.limit), 3);
        if (c.coins > 0) {
            EXPECT_EQ(game::starRating(c.coins - 1, c.counted, left, c.limit), 2);
        }
        if (c.seconds > 0) {
            EXPECT_EQ(game::starRating(c.coins, c.counted, left - 1.0f, c.limit), 2);
        }
    }
    EXPECT_EQ(game::secondsForTimeStar(std::nanf("")), 0);
}

TEST(LevelRules, RewardAndUnlock) {
    EXPECT_EQ(game::levelReward(0), 100);
    EXPECT_EQ(game::levelReward(9), 280);
    EXPECT_EQ(game::unlockAfter(0, 0), 1);    // the highest unlocked level was completed
    EXPECT_EQ(game::unlockAfter(0, 5), 5);    // an earlier level changes nothing
    EXPECT_EQ(game::unlockAfter(13, 13), 14);
    EXPECT_EQ(game::unlockAfter(14, 14), 14);  // beyond the ceiling nothing unlocks
}

TEST(LevelRules, NearestCoinTiesGoToTheLaterCoin) {
    const std::vector<eng::vec3> coins{{5, 0, 0}, {0, 3, 0}, {0, 0, 3}};
    EXPECT_EQ(game::nearestCoin({0, 0, 0}, coins), 2);
    EXPECT_EQ(game::nearestCoin({4, 0, 0}, coins), 0);
    EXPECT_EQ(game::nearestCoin({0, 0, 0}, {}), -1);
}

// A respawn over the centre line beside its coin, facing along the line with its climb, upright.
TEST(LevelRules, RespawnPlacementFacesAlongTheCentreLine) {
    // Up a 3-in-4 climb along +x, then flat along +z.
    const std::vector<eng::vec3> line{{0, 0, 0}, {8, 6, 0}, {8, 6, 10}};
    const struct {
        const char* what;
        eng::vec3 coin, position, forward;
    } cases[] = {
        {"beside the climb", {4, 7, 2}, {4, 7, 0}, {0.8f, 0.6f, 0}},
        {"on the flat, 1.5 m off the line", {9.5f, 9, 6}, {8, 9, 6}, {0, 0, 1}},
        {"past the end", {8, 9, 14}, {8, 9, 10}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const game::Placement p = game::respawnPlacement(c.coin, line);
        EXPECT_NEAR(glm::distance(p.position, c.position), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(p.rotation * eng::vec3(0, 0, 1), c.forward), 0.0f, 1e-5f);
        EXPECT_NEAR((p.rotation * eng::vec3(1, 0, 0)).y, 0.0f, 1e-5f) << "no roll";
    }
    const game::Placement bare = game::respawnPlacement({1, 2, 3}, {});
    EXPECT_EQ(bare.position, eng::vec3(1, 2, 3));
    EXPECT_EQ(bare.rotation, eng::quat(1, 0, 0, 0)) << "without a line: at the coin, facing +Z";
}

TEST(LevelRules, Texts) {
    EXPECT_EQ(game::remainingTimeText(45.3f), "0:45:16");
    EXPECT_EQ(game::wholeNumber(0.4f), "0");
    EXPECT_EQ(game::wholeNumber(-0.2f), "0");
    EXPECT_EQ(game::wholeNumber(59.5f), "60");
    EXPECT_EQ(game::floatText(92.5f), "92.5");
    EXPECT_EQ(game::floatText(90.0f), "90");
}

TEST(LevelRules, CountUpLandsExactlyOnTheTarget) {
    float v = 0.0f;
    int frames = 0;
    while (v != 280.0f && frames < 1000) {
        v = game::countStep(v, 0.0f, 280.0f, 1.5f, 1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(v, 280.0f);
    EXPECT_NEAR(frames, 40, 1);  // 1 / 1.5 s at 60 frames a second
    EXPECT_EQ(game::countStep(100.0f, 100.0f, 40.0f, 1.5f, 1.0f), 40.0f);  // counting down clamps too
}

}  // namespace
