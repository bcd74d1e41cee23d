// What the driver asks of a vehicle in one moment, whatever the source (keys, pad, touch, tilt).
#pragma once

namespace eng {

struct DriveInput {
    float throttle = 0.0f;   // -1 (brake, then reverse) to 1 (accelerate)
    float steer = 0.0f;      // analogue (stick, tilt, wheel, autopilot), followed at once: -1 full left to 1 full right
    bool handbrake = false;
    bool boost = false;
    // Digital steering (keys, d-pad, on-screen buttons): -1 left held, 1 right held, 0 neither or both.
    // The vehicle ramps its lock towards it, so a tap steers a little and a hold steers fully.
    float steerKeys = 0.0f;
};

}  // namespace eng
