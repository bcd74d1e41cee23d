/*
 * Turns the driver's wishes and the vehicle's speed into pedal, steering, gear, torque and brake
 * values, with functions that keep no state between calls. Both steering locks take one path:
 * speed and sideways pull give a turn radius, then radius and wheelbase give an angle. Speeds
 * arrive in km/h and are divided by 3.6 where a formula needs m/s.
 */
#include "engine/vehicle/drive_rules.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace eng {

Pedals pedalsFor(float throttle, float forwardKmh, float engageKmh) {
    throttle = std::clamp(throttle, -1.0f, 1.0f);
    if (throttle > 0.0f) {
        if (forwardKmh < -engageKmh) return {0.0f, throttle};
        return {throttle, 0.0f};
    }
    if (throttle < 0.0f) {
        // With an engage speed of 3, a throttle of -0.5 at 20 km/h forwards becomes a brake of
        // 0.5; at 2 km/h it becomes a drive of -0.5.
        if (forwardKmh > engageKmh) return {0.0f, -throttle};
        return {throttle, 0.0f};
    }
    return {};
}

namespace {

// The steered angle in degrees that turns a vehicle of `wheelbase` metres on `radius`, at most `maxDeg`.
float lockForRadius(float radius, float maxDeg, float wheelbase) {
    // At a standstill the grip radius is 0, which means full lock here instead of a division by
    // zero.
    if (!(radius > 0.0f)) return maxDeg;
    return std::min(maxDeg, glm::degrees(std::atan(wheelbase / radius)));
}

// The radius in metres of the turn that pulls `lateralAccel` m/s² sideways at `speedKmh`: v² / a.
float gripRadius(float speedKmh, float lateralAccel) {
    const float v = std::abs(speedKmh) / 3.6f;
    return v * v / std::max(lateralAccel, 1e-3f);
}

}  // namespace

float steerLockDeg(float speedKmh, float maxDeg, float wheelbase, float lateralGrip, float tightRadius) {
    // A turn of radius R = wheelbase / tan(angle) at speed v pulls v² / R sideways.
    return lockForRadius(std::min(gripRadius(speedKmh, lateralGrip), tightRadius), maxDeg, wheelbase);
}

float keySteerLockDeg(float speedKmh, float maxDeg, float wheelbase, float lateralAccel) {
    return lockForRadius(gripRadius(speedKmh, lateralAccel), maxDeg, wheelbase);
}

float keySteerRate(float speedKmh, float buildRate, float easeKmh) {
    const float kmh = std::abs(speedKmh);
    if (!(kmh > easeKmh) || !(easeKmh > 0.0f)) return buildRate;
    return buildRate * easeKmh / kmh;
}

float rampSteer(float current, float target, float buildRate, float returnRate, float dt) {
    target = std::clamp(target, -1.0f, 1.0f);
    float left = dt;
    const bool across = current * target < 0.0f;
    // From 0.5 towards -1 with rates 4 and 7 and a dt of 0.1, reaching the centre takes 0.071 s
    // and the other 0.029 s builds to about -0.114.
    if (across || std::abs(target) < std::abs(current)) {
        const float stop = across ? 0.0f : target;  // the centre first when crossing it
        const float need = std::abs(current - stop) / returnRate;
        if (need >= left) return current + std::copysign(returnRate * left, stop - current);
        current = stop;
        left -= need;
    }
    const float step = buildRate * left;
    if (target > current) return std::min(target, current + step);
    return std::max(target, current - step);
}

float stopBrakeDeceleration(float speedKmh, float distance, float least) {
    const float v = speedKmh / 3.6f;
    return std::max(least, v * v / (2.0f * std::max(distance, 1e-3f)));
}

float engineRpm(float wheelRadPerSec, float ratio, float idleRpm) {
    constexpr float kRadPerSecToRpm = 60.0f / (2.0f * 3.14159265f);
    return std::max(idleRpm, std::abs(wheelRadPerSec * ratio) * kRadPerSecToRpm);
}

int nextGear(int gear, int gears, float rpm, float upRpm, float downRpm) {
    // std::clamp needs an upper bound no smaller than the lower one, so an empty gearbox leaves
    // first.
    if (gears <= 0) return 0;
    gear = std::clamp(gear, 0, gears - 1);
    if (rpm > upRpm && gear < gears - 1) return gear + 1;
    if (rpm < downRpm && gear > 0) return gear - 1;
    return gear;
}

float torqueFraction(float rpm, float maxRpm) {
    if (!(maxRpm > 0.0f) || rpm > maxRpm) return 0.0f;
    const float knee = 0.75f * maxRpm;
    if (rpm <= knee) return 1.0f;
    // With a maxRpm of 6800 the knee is 5100, and 6200 rpm gives 1 - 0.4 × 1100 / 1700 = 0.74.
    return 1.0f - 0.4f * (rpm - knee) / (maxRpm - knee);
}

float speedLimiter(float speedKmh, float limitKmh) {
    // A limit of 130 fades over 10.4 km/h, so 125 km/h leaves 0.48 of the drive.
    const float margin = std::max(1.0f, 0.08f * limitKmh);
    return std::clamp((limitKmh - speedKmh) / margin, 0.0f, 1.0f);
}

}  // namespace eng
