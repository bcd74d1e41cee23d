// The road's soft edge on the teaching levels: how much a driving aid steers back a car that is
// about to run off the road. It goes by the time the car would take to reach the edge at its
// present drift, as lane-keeping aids do, so a slow wander is left to the player and a fast one is
// caught early enough for the tyres to turn it. Pure, so it is tested without a scene.
#pragma once

#include <algorithm>
#include <cmath>

namespace game {

struct EdgeAssistDef {
    float halfWidth = 5.0f;  // metres from the centre line to the road's edge
    float horizon = 1.5f;    // seconds before reaching the edge at which the aid begins
    float urgent = 0.4f;     // seconds before the edge at which it asks its most
    float maxShare = 1.0f;   // at most this share of the key lock
};

// The steering (a share of the key lock, signed as `offset`'s axis: positive steers towards
// positive offsets) for a car `offset` metres from the centre line drifting at `drift` m/s along
// the same axis. Only ever away from the edge it drifts towards, nothing for a car drifting back
// or slower than a walk, and nothing past the edge.
inline float edgeAssistSteer(const EdgeAssistDef& def, float offset, float drift) {
    constexpr float kWalk = 0.5f;  // m/s of drift below which the player is left alone
    const float side = drift > 0.0f ? 1.0f : -1.0f;
    const float outward = std::abs(drift);
    const float left = def.halfWidth - side * offset;  // metres to the edge it drifts towards
    if (outward < kWalk || left <= 0.0f || def.horizon <= def.urgent) return 0.0f;
    const float toEdge = left / outward;
    const float ask = std::clamp((def.horizon - toEdge) / (def.horizon - def.urgent), 0.0f, 1.0f);
    return -side * ask * def.maxShare;
}

}  // namespace game
