// The rules of the small vehicle add-ons as pure functions, so they are tested without a scene.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace game {

// The boost flames show while the boost button is held above this speed (strictly).
inline constexpr float kBoostFlamesMinKmh = 20.0f;
inline bool boostFlamesShown(bool buttonPressed, float speedKmh) { return buttonPressed && speedKmh > kBoostFlamesMinKmh; }

// The space-key brake: v − v × 10 × Δt, Δt in seconds of game time (a sixth of v at 60 frames a second).
inline constexpr float kBrakeRate = 10.0f;
inline eng::vec3 brakedVelocity(eng::vec3 v, float dt) { return v - v * kBrakeRate * dt; }

// A brake zone's mass step: +500 while the mass is below 5000; none once it is at or past the cap,
// which ends the steps. The cap stops further steps only, so 4800 still steps to 5300.
inline constexpr float kMassStep = 500.0f;
inline constexpr float kMassCap = 5000.0f;
inline std::optional<float> steppedMass(float mass) {
    if (mass < kMassCap) return mass + kMassStep;
    return std::nullopt;
}

}  // namespace game
