/*
 * Scales a whole pulse from one loudness: a 10 m/s fall gives 0.5, hence {0.5, 0.3, 0.195}.
 */
#include "game/driving/driving_rumble.h"

#include "game/driving/driving_sounds.h"

namespace game {

eng::RumblePulse landingRumble(float fallSpeed) {
    const float strength = landingVolume(fallSpeed);
    return {strength, 0.6f * strength, 0.12f + 0.15f * strength};
}

}  // namespace game
