// Game and real time of the engine context. Game time follows the time scale (0 paused,
// 1 in play, 1.3 during a boost); real time does not.
#pragma once

namespace eng {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;  // seconds of game time per physics step
    static constexpr int kMaxStepsPerFrame = 8;      // a slow frame drops the rest instead of snowballing
    static constexpr float kMaxDeltaTime = 0.25f;    // seconds of real time a single frame may count

    float timeScale = 1.0f;
    bool suspended = false;          // the platform covers the game (a full-screen ad): no game time passes
    float deltaTime = 0.0f;          // seconds of game time of the current frame
    float unscaledDeltaTime = 0.0f;  // seconds of real time of the current frame
    // Seconds of game time the physics steps of the current frame simulated (kFixedDeltaTime a
    // step, 0 in a frame without one): what a body lives through of the frame, from its Update on.
    // A velocity change made once a frame by this, not by deltaTime, reaches the bodies alike at
    // any frame length.
    float steppedDeltaTime = 0.0f;
    double time = 0.0;               // seconds of game time since start
    double unscaledTime = 0.0;       // seconds of real time since start
    double fixedTime = 0.0;          // seconds of game time simulated by physics steps
    long long frameCount = 0;        // frames begun since start
    float fixedAccumulator = 0.0f;   // game time owed to physics, below one step
};

}  // namespace eng
