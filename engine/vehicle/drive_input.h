// What the driver asks of a vehicle in one moment, whatever the source (keys, pad, touch, tilt).
#pragma once

namespace eng {

struct DriveInput {
    float throttle = 0.0f;   // -1 (brake, then reverse) to 1 (accelerate)
    float steer = 0.0f;      // -1 full left to 1 full right
    bool handbrake = false;
    bool boost = false;
};

}  // namespace eng
