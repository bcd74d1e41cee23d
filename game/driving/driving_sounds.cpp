#include "game/driving/driving_sounds.h"

#include <algorithm>
#include <cmath>

namespace game {

bool landedThisStep(AirTime& air, int wheelsOnGround, bool frozen, float dt) {
    if (frozen) {
        air.seconds = 0.0f;
        return false;
    }
    if (wheelsOnGround <= 0) {
        air.seconds += dt;
        return false;
    }
    const bool landed = air.seconds + 1e-5f >= kMinAirSeconds;  // steps of 0.02 s add up a hair short
    air.seconds = 0.0f;
    return landed;
}

float landingVolume(float fallSpeed) {
    // A drop off a kerb is a soft bump; 20 m/s, a jump off a ramp, is the full thump.
    if (!(fallSpeed > 0.0f)) return 0.35f;
    return std::clamp(fallSpeed / 20.0f, 0.35f, 1.0f);
}

}  // namespace game
