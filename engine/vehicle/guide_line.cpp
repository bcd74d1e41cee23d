/*
 * Finds places on a polyline and walks along it, passing a LinePlace from one step to the next: a
 * search yields one, a walk moves it on, and a direction is read from it. Segment indices are
 * clamped to the line before use, and repeated points, whose segments have no length, are handled
 * in each function that divides by a length.
 */
#include "engine/vehicle/guide_line.h"

#include <algorithm>
#include <cmath>

namespace eng {

LinePlace nearestOnLine(std::span<const vec3> line, vec3 p, size_t from, size_t count) {
    LinePlace best;
    if (line.empty()) return best;
    if (line.size() == 1) return {0, 0.0f, line[0], glm::distance(p, line[0])};
    const size_t segments = line.size() - 1;
    // A start beyond the line becomes its last segment, so the loop still has one to test.
    from = std::min(from, segments - 1);
    const size_t end = count == 0 ? segments : std::min(segments, from + count);
    // Squared distances while searching (it runs every frame): one root for the winner.
    float bestSq = 1e30f;
    for (size_t i = from; i < end; ++i) {
        const vec3 a = line[i], ab = line[i + 1] - a;
        const float len2 = glm::dot(ab, ab);
        // The projection is held to the segment's ends; a segment without length counts as its
        // first point.
        const float t = len2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const vec3 q = a + ab * t, e = p - q;
        const float dSq = glm::dot(e, e);
        // The strict comparison keeps the earlier segment on a tie, such as a corner shared by
        // two.
        if (dSq < bestSq) {
            bestSq = dSq;
            best = {i, t, q, 0.0f};
        }
    }
    best.distance = std::sqrt(bestSq);
    return best;
}

LinePlace alongLine(std::span<const vec3> line, const LinePlace& start, float metres, std::span<const float> lengths) {
    if (line.size() < 2) return start;
    LinePlace at = start;
    at.segment = std::min(at.segment, line.size() - 2);
    float left = std::max(0.0f, metres);
    for (;;) {
        const vec3 a = line[at.segment], b = line[at.segment + 1];
        const float len = at.segment < lengths.size() ? lengths[at.segment] : glm::distance(a, b);
        const float rest = len * (1.0f - at.t);
        // With segments of 10 and 20 m, 15 m from the middle of the first uses up 5 m there and
        // ends halfway along the second. On the last segment the surplus is cut off by the clamp
        // to 1.
        if (left <= rest || at.segment + 2 >= line.size()) {
            at.t = len > 1e-6f ? std::min(1.0f, at.t + left / len) : 1.0f;
            at.point = glm::mix(a, b, at.t);
            return at;
        }
        left -= rest;
        ++at.segment;
        at.t = 0.0f;
    }
}

std::vector<float> segmentLengths(std::span<const vec3> line) {
    std::vector<float> out;
    for (size_t i = 0; i + 1 < line.size(); ++i) out.push_back(glm::distance(line[i], line[i + 1]));
    return out;
}

vec3 directionOnLine(std::span<const vec3> line, const LinePlace& at) {
    if (line.size() < 2) return {0.0f, 0.0f, 1.0f};
    // A repeated point has no direction of its own: the next segment that has one speaks for it.
    for (size_t i = std::min(at.segment, line.size() - 2); i + 1 < line.size(); ++i) {
        const vec3 d = line[i + 1] - line[i];
        if (glm::dot(d, d) > 1e-12f) return glm::normalize(d);
    }
    // Nothing ahead has a direction, so the search goes back from the place towards the start.
    for (size_t i = std::min(at.segment, line.size() - 2) + 1; i-- > 0;) {
        const vec3 d = line[i + 1] - line[i];
        if (glm::dot(d, d) > 1e-12f) return glm::normalize(d);
    }
    return {0.0f, 0.0f, 1.0f};
}

}  // namespace eng
