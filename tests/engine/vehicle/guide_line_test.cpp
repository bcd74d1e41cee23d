// The rules of finding one's way along a guide line: the nearest place, a place further on, the
// direction of travel there.
#include <gtest/gtest.h>

#include <vector>

#include "engine/vehicle/guide_line.h"

namespace eng {
namespace {

// Follows a line of points by three rules that hand a place on to one another: the nearest place
// gives a segment and a point, and from that place come a point further on and the direction of
// travel. An L-shaped line with two segments of 10 m makes the results easy to work out by hand.
// Empty lines, single points and repeated points are covered as well.
const std::vector<vec3> kCorner{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};  // 10 m ahead, then 10 m right

TEST(GuideLine, NearestPlaceLiesOnTheClosestSegment) {
    struct Case {
        const char* what;
        vec3 from;
        // A count of 0 searches to the end of the line: the second row starts at segment 0 and
        // still finds segment 1.
        size_t first, count;
        size_t segment;
        vec3 point;
        float distance;
    };
    // Places beyond either end are held to the end point, so (-3, 0, -4) is 5 m from the start. A
    // limited search may miss a nearer segment: from (1, 0, 5) the second one is 5 m away, though
    // the first is only 1 m off.
    const Case cases[] = {
        {"beside the first", {1, 0, 5}, 0, 0, 0, {0, 0, 5}, 1.0f},
        {"beside the second", {5, 0, 12}, 0, 0, 1, {5, 0, 10}, 2.0f},
        {"before the start", {-3, 0, -4}, 0, 0, 0, {0, 0, 0}, 5.0f},
        {"past the end", {20, 0, 10}, 0, 0, 1, {10, 0, 10}, 10.0f},
        {"searched from the second only", {1, 0, 5}, 1, 1, 1, {1, 0, 10}, 5.0f},
        {"a search starting past the end takes the last", {1, 0, 5}, 9, 3, 1, {1, 0, 10}, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LinePlace p = nearestOnLine(kCorner, c.from, c.first, c.count);
        EXPECT_EQ(p.segment, c.segment);
        EXPECT_NEAR(glm::distance(p.point, c.point), 0.0f, 1e-5f);
        EXPECT_NEAR(p.distance, c.distance, 1e-5f);
    }
    // An empty line is reported through a huge distance, so a caller has to look at the distance
    // before using the place.
    EXPECT_GT(nearestOnLine({}, {1, 2, 3}).distance, 1e29f) << "no line, no place";
    const std::vector<vec3> one{{4, 0, 0}};
    EXPECT_EQ(nearestOnLine(one, {1, 0, 0}).point, vec3(4, 0, 0));
}

TEST(GuideLine, AlongGoesRoundCornersAndStopsAtTheEnd) {
    // The start is 5 m up the first segment, which leaves 15 m of line. Going 8 m uses 5 to the
    // corner and 3 beyond it, giving (3, 0, 10); a negative length stays at the start.
    const LinePlace start = nearestOnLine(kCorner, {1, 0, 5});
    const struct {
        float metres;
        vec3 point;
    } cases[] = {{0.0f, {0, 0, 5}}, {3.0f, {0, 0, 8}}, {8.0f, {3, 0, 10}}, {15.0f, {10, 0, 10}}, {100.0f, {10, 0, 10}}, {-5.0f, {0, 0, 5}}};
    const std::vector<float> lengths = segmentLengths(kCorner);
    EXPECT_EQ(lengths, (std::vector<float>{10.0f, 10.0f}));
    for (const auto& c : cases) {
        EXPECT_NEAR(glm::distance(alongLine(kCorner, start, c.metres).point, c.point), 0.0f, 1e-5f) << c.metres;
        // Lengths measured beforehand must lead to the same point as the call without them.
        EXPECT_NEAR(glm::distance(alongLine(kCorner, start, c.metres, lengths).point, c.point), 0.0f, 1e-5f) << c.metres;
    }
}

TEST(GuideLine, DirectionIsTheSegmentsOrTheNextOneThatHasOne) {
    EXPECT_EQ(directionOnLine(kCorner, nearestOnLine(kCorner, {1, 0, 5})), vec3(0, 0, 1));
    EXPECT_EQ(directionOnLine(kCorner, nearestOnLine(kCorner, {5, 0, 12})), vec3(1, 0, 0));
    const std::vector<vec3> repeated{{0, 0, 0}, {0, 0, 0}, {3, 0, 4}};
    // The first segment has no length and so no direction; the next one gives (3, 0, 4) / 5.
    EXPECT_NEAR(glm::distance(directionOnLine(repeated, {}), vec3(0.6f, 0, 0.8f)), 0.0f, 1e-6f);
    const std::vector<vec3> stopped{{3, 0, 4}, {0, 0, 0}, {0, 0, 0}};
    // Nothing with a length follows segment 1, so the direction is taken from the segment before
    // it.
    EXPECT_NEAR(glm::distance(directionOnLine(stopped, LinePlace{1, 0.5f}), vec3(-0.6f, 0, -0.8f)), 0.0f, 1e-6f) << "the last one that has one";
    // A single point has no segment to ask, and the direction falls back to +z.
    EXPECT_EQ(directionOnLine(std::vector<vec3>{{1, 1, 1}}, {}), vec3(0, 0, 1));
}

}  // namespace
}  // namespace eng
