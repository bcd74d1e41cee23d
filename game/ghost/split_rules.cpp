/*
 * Turns a centre line into an identity and a list of checkpoint indices, and step counts into the
 * text and state of a split. Nothing is kept between calls. Times arrive as whole physics steps
 * and become seconds through kFixedDeltaTime just before rounding.
 */
#include "game/ghost/split_rules.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/time.h"

namespace game {

uint64_t layoutHash(std::span<const eng::vec3> points) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    // Values go in low byte first, so the hash does not depend on the machine's byte order.
    mix(uint32_t(points.size()));
    for (const eng::vec3& p : points)
        for (int i = 0; i < 3; ++i) mix(std::bit_cast<uint32_t>(p[i]));
    return h;
}

std::vector<size_t> checkpointPoints(std::span<const eng::vec3> points, float spacing) {
    std::vector<size_t> out;
    if (points.size() < 2 || spacing <= 0.0f) return out;
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
    float along = 0.0f;
    float next = spacing;
    for (size_t i = 1; i < points.size(); ++i) {
        along += glm::distance(points[i - 1], points[i]);
        // On 1000 m with points 50 m apart and 200 m spacing this stops past 920 m, giving 4, 8,
        // 12 and 16.
        if (along > total - kSplitFinishGap) break;
        if (along >= next) {
            out.push_back(i);
            while (next <= along) next += spacing;
        }
    }
    return out;
}

std::string raceTime(float seconds) {
    // Rounding comes before the split into minutes, so 59.996 gives 1:00.00.
    const long cs = std::lround(std::max(0.0f, seconds) * 100.0f);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld.%02ld", cs / 6000, (cs / 100) % 60, cs % 100);
    return buf;
}

SplitView splitView(int steps, std::optional<int> bestSteps) {
    SplitView v;
    v.time = raceTime(float(steps) * eng::Time::kFixedDeltaTime);
    if (!bestSteps) return v;
    // In 64 bits: a best split read from a file may lie anywhere in the int range.
    const int64_t diff = int64_t(steps) - int64_t(*bestSteps);
    const long cs = std::lround(float(diff < 0 ? -diff : diff) * eng::Time::kFixedDeltaTime * 100.0f);
    char buf[32];
    // A tie reads "-0.00".
    std::snprintf(buf, sizeof buf, "%c%ld.%02ld", diff > 0 ? '+' : '-', cs / 100, cs % 100);
    v.delta = buf;
    v.state = diff > 0 ? SplitState::Behind : SplitState::Ahead;
    return v;
}

}  // namespace game
