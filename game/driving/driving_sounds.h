// The sounds a driver hears from the car meeting the level, as clip names and small pure rules:
// when a jump counts as landed, and how loud a landing is. Used by PlayerExtraTaskHandler (hits,
// landings) and GameplayHandler (a fall and the failure); the clips are recipes in
// assets/audio/clips.json.
#pragma once

namespace game {

inline constexpr const char* kHitSound = "hit";    // a crate broken, a hurdle run onto
inline constexpr const char* kLandSound = "land";  // the wheels back on the ground after a jump
inline constexpr const char* kFallSound = "fall";  // the car has fallen off the track
inline constexpr const char* kFailSound = "fail";  // the level is failed
inline constexpr float kCrateHitVolume = 1.0f;     // one-shot volume scales
inline constexpr float kHurdleHitVolume = 0.7f;
inline constexpr float kFailVolume = 1.5f;         // on the music source, which plays at 0.6
inline constexpr float kFailAfterFall = 0.6f;      // seconds of game time the jingle waits for the whoosh

inline constexpr float kMinAirSeconds = 0.3f;  // seconds of game time with no wheel down that make a jump

// Time in the air of the car, moved on each physics step by airborne().
struct AirTime {
    float seconds = 0.0f;  // seconds of game time since the last step with a wheel on the ground
};

// Moves `air` on by one physics step of `dt` seconds with `wheelsOnGround` wheels in contact, and
// says whether this step is a landing: a wheel down after at least kMinAirSeconds with none.
// A body that is held still (`frozen`, as after a failure) neither flies nor lands.
bool landedThisStep(AirTime& air, int wheelsOnGround, bool frozen, float dt);

// Volume scale 0.35..1 of a landing at `fallSpeed` metres per second downwards.
float landingVolume(float fallSpeed);

}  // namespace game
