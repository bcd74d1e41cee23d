// The small rules of driving a vehicle, free of any scene so they are tested alone: pedals from the
// throttle and the speed, steering lock by speed, the lock and ramp of on/off steering, the engine
// stop's brake, the automatic gearbox and the engine's torque.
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

// The steering lock in degrees at `speedKmh` for a vehicle of `wheelbase` metres: the angle whose
// turn has the radius v² / `lateralGrip` (the tightest turn the tyres hold at that speed), but never
// wider than `tightRadius` metres, and at most `maxDeg`. Below the speed at which the tyres can just
// hold `tightRadius`, full lock asks the same sideways pull at every speed; above it, full lock still
// turns that tight (the tyres then slide), so the tightest curve of a track stays within reach at any
// speed the car can take it at, and a driver who needs it can have it.
float steerLockDeg(float speedKmh, float maxDeg, float wheelbase, float lateralGrip, float tightRadius);

// The lock in degrees that on/off steering (keys, d-pad, on-screen buttons) builds at `speedKmh`: the
// angle whose turn asks `lateralAccel` m/s² of the tyres, at most `maxDeg`. It has no tight radius to
// keep: on/off steering cannot be held part way, so a lock that asked more than the tyres hold would
// leave a tap at speed no size between a nudge and a slide. A held key thus takes any curve the tyres
// can hold at the speed it is taken at, and a tap at speed stays a small share of that.
float keySteerLockDeg(float speedKmh, float maxDeg, float wheelbase, float lateralAccel);

// Full locks per second a held key builds at `speedKmh`: `buildRate` up to `easeKmh`, falling beyond it
// in inverse proportion to the speed (half as fast at twice `easeKmh`). Together with the key lock it
// makes a tap of a given length turn the car less the faster it goes, while a hold still gets to full
// lock within a fraction of a second.
float keySteerRate(float speedKmh, float buildRate, float easeKmh);

// Digital steering (keys, buttons, d-pad): the lock, as a fraction from -1 to 1, after `dt` seconds
// of holding towards `target` (-1, 0 or 1) from `current`. It builds at `buildRate` full locks per
// second away from the centre and returns at `returnRate`; pressing the other way returns through
// the centre at `returnRate`, then builds on the other side at `buildRate`. Never overshoots.
float rampSteer(float current, float target, float buildRate, float returnRate, float dt);

// The deceleration in m/s² that halts a vehicle at `speedKmh` within `distance` metres, and at least
// `least` (so that a slow vehicle still stops promptly): v² / (2 × distance).
float stopBrakeDeceleration(float speedKmh, float distance, float least);

// Engine revolutions per minute with the wheels turning at `wheelRadPerSec` through `ratio`.
float engineRpm(float wheelRadPerSec, float ratio, float idleRpm);

// The gear after a step: one up above `upRpm`, one down below `downRpm`, within 0 to gears - 1.
int nextGear(int gear, int gears, float rpm, float upRpm, float downRpm);

// Torque at `rpm` as a fraction of the peak: full to 75 % of `maxRpm`, falling to 60 % at it, 0 beyond.
float torqueFraction(float rpm, float maxRpm);

// 1 below `limitKmh` less a margin, falling smoothly to 0 at it: the drive fades into the top speed.
float speedLimiter(float speedKmh, float limitKmh);

}  // namespace eng
