#include "game/driving/hurdle_mover.h"

#include <cmath>

#include "engine/core/engine.h"

namespace game {

eng::vec3 hurdleOffsetAt(eng::vec3 offset, float period, float phase, double t) {
    if (period <= 0.0f) return eng::vec3(0.0f);
    const double turn = 2.0 * M_PI * (t / period + phase);
    // 0 at the start, `offset` half a period later, back at a full period.
    return offset * static_cast<float>(0.5 - 0.5 * std::cos(turn));
}

void HurdleMover::Start() { origin_ = transform().position(); }

void HurdleMover::FixedUpdate() {
    elapsed_ += eng::Time::kFixedDeltaTime;
    transform().setPosition(origin_ + hurdleOffsetAt(offset, period, phase, elapsed_));
}

}  // namespace game
