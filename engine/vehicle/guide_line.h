// A line a vehicle is meant to follow (a track's centre line) as a polyline in world metres, in
// driving order, and the small rules of finding one's way along it: the nearest point, a point some
// metres further on, the direction of travel there. Pure, so they are tested without a scene; the
// drive camera looks along one, and a game can place a vehicle on one.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// A place on a polyline: on segment `segment` (from point `segment` to `segment + 1`), `t` of the
// way along it (0 to 1).
struct LinePlace {
    size_t segment = 0;
    float t = 0.0f;
    vec3 point{0.0f};         // world metres
    float distance = 1e30f;   // metres from the point the search was made from
};

// The place of `line` nearest to `p`, over the segments `from` to `from + count - 1` (clamped to the
// line; count 0: to the end). A line of one point gives that point; an empty line a place with
// distance 1e30.
LinePlace nearestOnLine(std::span<const vec3> line, vec3 p, size_t from = 0, size_t count = 0);

// The place `metres` further along `line` from `start` (metres measured along the segments); it
// stops at the line's last point. `lengths`, when given, holds each segment's length (segmentLengths),
// sparing a root per segment for a caller that walks the same line every frame.
LinePlace alongLine(std::span<const vec3> line, const LinePlace& start, float metres, std::span<const float> lengths = {});
// The length of each segment of `line`, metres (one fewer than the points).
std::vector<float> segmentLengths(std::span<const vec3> line);

// The unit direction of travel of the segment `at` lies on; +Z for a line of fewer than two
// distinct points.
vec3 directionOnLine(std::span<const vec3> line, const LinePlace& at);

}  // namespace eng
