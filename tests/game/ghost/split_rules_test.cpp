// Split times read as time-trial players know them, and the checkpoints follow the centre line.
#include <climits>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "game/ghost/split_rules.h"

namespace {

// The expected texts rest on 50 steps per second: 1500 steps are 30 s, and 1500 against 1542 is 42
// steps or 0.84 s ahead. A tie counts as ahead and carries the minus sign.
TEST(SplitRules, ASplitReadsAgainstTheBestRunsSplit) {
    struct Case {
        const char* name;
        int steps;
        std::optional<int> best;
        const char* time;
        const char* delta;
        game::SplitState state;
    };
    const Case cases[] = {
        {"no best yet", 1500, std::nullopt, "0:30.00", "", game::SplitState::NoBest},
        {"ahead", 1500, 1542, "0:30.00", "-0.84", game::SplitState::Ahead},
        {"behind", 3060, 3000, "1:01.20", "+1.20", game::SplitState::Behind},
        {"a tie is not behind", 500, 500, "0:10.00", "-0.00", game::SplitState::Ahead},
        {"minutes behind", 9001, 1, "3:00.02", "+180.00", game::SplitState::Behind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const game::SplitView v = game::splitView(c.steps, c.best);
        EXPECT_EQ(v.time, c.time);
        EXPECT_EQ(v.delta, c.delta);
        EXPECT_EQ(v.state, c.state);
    }
    // Split steps far apart, as a forged file could hold them, read as far behind or ahead.
    for (const auto& [steps, best, state] : {std::tuple{100, INT_MIN, game::SplitState::Behind},
                                             std::tuple{0, INT_MAX, game::SplitState::Ahead},
                                             std::tuple{INT_MAX, INT_MIN, game::SplitState::Behind}}) {
        SCOPED_TRACE(std::to_string(steps) + " against " + std::to_string(best));
        const game::SplitView v = game::splitView(steps, best);
        // 100 minus INT_MIN is 2147483748, more than an int holds, so a difference taken in int
        // would overflow and could turn the sign round.
        EXPECT_EQ(v.state, state);
        // Stops here on an empty text, because the next check reads its first character.
        ASSERT_FALSE(v.delta.empty());
        EXPECT_EQ(v.delta[0], state == game::SplitState::Behind ? '+' : '-');
    }
}

TEST(SplitRules, CheckpointsLieEverySpacingAlongTheLineAndNoneNearTheEnd) {
    std::vector<eng::vec3> line;
    for (int i = 0; i <= 105; ++i) line.push_back({0.0f, 5.0f, float(i) * 10.0f});  // 1050 m
    // Points lie 10 m apart, so 300 m is index 30. The checkpoint at 900 m stays, with 150 m left
    // to the end.
    EXPECT_EQ(game::checkpointPoints(line, 300.0f), (std::vector<size_t>{30, 60, 90}));
    line.resize(96);  // 950 m: 900 m is within the finish gap
    EXPECT_EQ(game::checkpointPoints(line, 300.0f), (std::vector<size_t>{30, 60}));
    std::vector<eng::vec3> bends;  // sparse points: each checkpoint once, at the first point past it
    for (int i = 0; i <= 8; ++i) bends.push_back({(i % 2) * 120.0f, 0.0f, float(i) * 200.0f});
    // Each leg is about 233 m. Point 1 is short of 300 m and point 2, at 466 m, is the first past
    // it; point 5, at 1166 m, is short of 1200 m and is skipped. The 1800 m mark is only 66 m from
    // the end and is dropped.
    EXPECT_EQ(game::checkpointPoints(bends, 300.0f), (std::vector<size_t>{2, 3, 4, 6, 7}));
    EXPECT_TRUE(game::checkpointPoints(std::vector<eng::vec3>{{0, 0, 0}}).empty());
}

TEST(SplitRules, TheLayoutHashTellsLayoutsApart) {
    const std::vector<eng::vec3> a{{0, 0, 0}, {0, 0, 10}, {3, 0, 20}};
    auto moved = a;
    // A shift of one centimetre is enough to make another layout.
    moved[1].x += 0.01f;
    auto longer = a;
    longer.push_back({3, 0, 30});
    EXPECT_EQ(game::layoutHash(a), game::layoutHash(std::vector<eng::vec3>(a)));
    EXPECT_NE(game::layoutHash(a), game::layoutHash(moved));
    EXPECT_NE(game::layoutHash(a), game::layoutHash(longer));
}

TEST(SplitRules, RaceTimeReadsMinutesSecondsAndHundredths) {
    EXPECT_EQ(game::raceTime(0.0f), "0:00.00");
    // Rounded to the nearest hundredth, not cut off, which would give 1:02.34. Below, a negative
    // time reads as zero.
    EXPECT_EQ(game::raceTime(62.345f), "1:02.35");
    EXPECT_EQ(game::raceTime(-3.0f), "0:00.00");
    EXPECT_EQ(game::raceTime(600.0f), "10:00.00");
}

}  // namespace
