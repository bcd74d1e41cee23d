// The small rules of driving a vehicle, free of any scene so they are tested alone: pedals from the
// throttle and the speed, steering lock by speed, the automatic gearbox and the engine's torque.
#pragma once

#include <vector>

namespace eng {

struct Pedals {
    float drive = 0.0f;  // -1 (full reverse) to 1 (full forward)
    float brake = 0.0f;  // 0 to 1
};

// Throttle forward while rolling backwards brakes, as does throttle back while rolling forwards;
// within `engageKmh` of standstill the throttle drives in its own direction (back: reverse gear).
Pedals pedalsFor(float throttle, float forwardKmh, float engageKmh);

// The steering lock in degrees at `speedKmh` for a vehicle of `wheelbase` metres: the angle whose turn
// asks `lateralAccel` m/s² of the tyres, kept between `minDeg` and `maxDeg`. Full lock thus means the
// same sideways pull at every speed, a tight turn when slow and a gentle one when fast.
float steerLimitDeg(float speedKmh, float maxDeg, float minDeg, float wheelbase, float lateralAccel);

// Moves `current` towards `target` by at most `rate` × dt; towards the centre or across it at `returnRate`.
float approachSteer(float current, float target, float rate, float returnRate, float dt);

// Engine revolutions per minute with the wheels turning at `wheelRadPerSec` through `ratio`.
float engineRpm(float wheelRadPerSec, float ratio, float idleRpm);

// The gear after a step: one up above `upRpm`, one down below `downRpm`, within 0 to gears - 1.
int nextGear(int gear, int gears, float rpm, float upRpm, float downRpm);

// Torque at `rpm` as a fraction of the peak: full to 75 % of `maxRpm`, falling to 60 % at it, 0 beyond.
float torqueFraction(float rpm, float maxRpm);

// 1 below `limitKmh` less a margin, falling smoothly to 0 at it: the drive fades into the top speed.
float speedLimiter(float speedKmh, float limitKmh);

}  // namespace eng
