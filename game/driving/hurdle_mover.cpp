/*
 * Places the hurdle on each physics step from its start pose and the total time elapsed, not by
 * adding small moves, so rounding does not drift it off its path.
 */
#include "game/driving/hurdle_mover.h"

#include <cmath>

#include "engine/core/engine.h"

namespace game {

// With period 8 and phase 0 the share is 0.5 at 2 s and 1 at 4 s; phase 0.25 starts half-way. A
// period of zero or less keeps the hurdle at its start and avoids the division.
float hurdleTravelAt(float period, float phase, double t) {
    if (period <= 0.0f) return 0.0f;
    const double turn = 2.0 * M_PI * (t / period + phase);
    return static_cast<float>(0.5 - 0.5 * std::cos(turn));
}

eng::vec3 hurdleOffsetAt(eng::vec3 offset, float period, float phase, double t) {
    return offset * hurdleTravelAt(period, phase, t);
}

eng::quat hurdleTurnAt(eng::vec3 swing, float period, float phase, double t) {
    return eng::eulerDegrees(swing * hurdleTravelAt(period, phase, t));
}

void HurdleMover::Start() {
    origin_ = transform().position();
    startRotation_ = transform().rotation();
}

void HurdleMover::FixedUpdate() {
    elapsed_ += eng::Time::kFixedDeltaTime;
    const eng::vec3 at = origin_ + hurdleOffsetAt(offset, period, phase, elapsed_);
    if (swing == eng::vec3(0.0f)) {
        transform().setPosition(at);
        return;
    }
    // The start rotation stands on the left so that the swing turns in the hurdle's local frame.
    transform().setPositionAndRotation(at, startRotation_ * hurdleTurnAt(swing, period, phase, elapsed_));
}

}  // namespace game
