// Moves a hurdle to and fro along `offset` from where it starts, in game time, so that what
// rides on it is carried along (a sine ease, a full round trip every `period` seconds).
#pragma once

#include "engine/core/component.h"

namespace game {

class HurdleMover : public eng::Component {
public:
    eng::vec3 offset{4.0f, 0.0f, 0.0f};  // metres, world frame: the far end of the travel
    float period = 8.0f;                  // seconds of game time for there and back
    float phase = 0.0f;                   // 0..1 of the period at start

    void Start() override;
    void FixedUpdate() override;

    static void reflect(eng::Reflect<HurdleMover>& r) {
        r.field("offset", &HurdleMover::offset).field("period", &HurdleMover::period).field("phase", &HurdleMover::phase);
    }

private:
    eng::vec3 origin_{0.0f};
    double elapsed_ = 0.0;
};

// Where a mover with `offset`, `period` and `phase` stands `t` seconds after start, from its origin.
eng::vec3 hurdleOffsetAt(eng::vec3 offset, float period, float phase, double t);

}  // namespace game
