// Controller rumble: the game asks for a short buzz at an event (a landing, a hit, a boost), and
// the service hands it to the output, the SDL controllers in a window or a recording double in
// tests. Owned by the engine context; main thread only. Switched off, it passes nothing on.
//   Rumble::in(engine).pulse({.low = 0.6f, .high = 0.3f, .seconds = 0.18f});
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace eng {

inline constexpr std::string_view kRumbleKey = "Rumble";  // string in the store: "OFF" switches rumble off

class Engine;

struct RumblePulse {
    float low = 0.5f;       // 0..1: strength of the heavy low-frequency motor
    float high = 0.5f;      // 0..1: strength of the light high-frequency motor
    float seconds = 0.2f;   // how long the controller buzzes; a newer pulse replaces a running one
};

// Where pulses go. The window's controllers implement it; tests use RecordingRumble.
class RumbleOutput {
public:
    virtual ~RumbleOutput() = default;
    virtual void rumble(const RumblePulse& pulse) = 0;
};

// The test double: keeps every pulse it was given.
class RecordingRumble : public RumbleOutput {
public:
    void rumble(const RumblePulse& pulse) override { pulses.push_back(pulse); }
    std::vector<RumblePulse> pulses;
};

class Rumble {
public:
    static Rumble& in(Engine& engine);  // the engine's service, made without an output when absent

    // The output is not owned; null drops every pulse (headless runs).
    void setOutput(RumbleOutput* out) { output_ = out; }
    RumbleOutput* output() const { return output_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Strengths clamped to 0..1 and the length to 0..2 s; nothing is sent while switched off.
    void pulse(RumblePulse p);

private:
    RumbleOutput* output_ = nullptr;
    bool enabled_ = true;
};

}  // namespace eng
