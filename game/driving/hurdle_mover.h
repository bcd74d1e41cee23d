// Moves a hurdle to and fro in game time, so that what rides on it is carried along (a sine ease,
// a full round trip every `period` seconds): along `offset` from where it starts (a sliding
// platform across the road, or a lift when the offset is vertical), and turned by `swing` from
// its starting rotation (a turning bridge). The body stays kinematic: it is placed, not pushed.
#pragma once

#include "engine/core/component.h"

namespace game {

class HurdleMover : public eng::Component {
public:
    eng::vec3 offset{4.0f, 0.0f, 0.0f};  // metres, world frame: the far end of the travel
    eng::vec3 swing{0.0f};                // degrees, Euler (pitch, yaw, roll) in the local frame at the far end
    float period = 8.0f;                  // seconds of game time for there and back
    float phase = 0.0f;                   // 0..1 of the period at start

    void Start() override;
    void FixedUpdate() override;

    static void reflect(eng::Reflect<HurdleMover>& r) {
        r.field("offset", &HurdleMover::offset)
            .field("swing", &HurdleMover::swing)
            .field("period", &HurdleMover::period)
            .field("phase", &HurdleMover::phase);
    }

private:
    eng::vec3 origin_{0.0f};
    eng::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    double elapsed_ = 0.0;
};

// The share of its travel (0..1) a mover with `period` and `phase` has made `t` seconds after
// start: 0 at the start, 1 half a period later, 0 again after a full period.
float hurdleTravelAt(float period, float phase, double t);
// Where a mover with `offset`, `period` and `phase` stands `t` seconds after start, from its origin.
eng::vec3 hurdleOffsetAt(eng::vec3 offset, float period, float phase, double t);
// How far a mover with `swing` (degrees) has turned from its starting rotation `t` seconds after start.
eng::quat hurdleTurnAt(eng::vec3 swing, float period, float phase, double t);

}  // namespace game
