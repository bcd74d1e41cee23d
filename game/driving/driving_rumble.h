// The controller buzzes a driver feels from the car meeting the level, at the same moments as the
// sounds of driving_sounds.h: a landing (harder from a higher fall), a hurdle or a crate run into,
// and a light steady buzz while boosting. Sent through eng::Rumble by PlayerExtraTaskHandler.
#pragma once

#include "engine/platform/rumble.h"

namespace game {

inline constexpr eng::RumblePulse kCrateRumble{0.7f, 0.5f, 0.22f};
inline constexpr eng::RumblePulse kHurdleRumble{0.5f, 0.3f, 0.18f};
inline constexpr eng::RumblePulse kBoostRumble{0.1f, 0.35f, 0.12f};  // renewed while the boost lasts
inline constexpr float kBoostRumbleEvery = 0.1f;  // seconds of game time between the boost's pulses

// A landing at `fallSpeed` metres per second downwards: the landing sound's loudness as strength.
eng::RumblePulse landingRumble(float fallSpeed);

}  // namespace game
