// One drive of a level as the ghost replays it: the player's car sampled at every physics step,
// kept quantised (see the k* steps below) so that a run costs a few bytes a step in memory and a
// few kilobytes a minute on disk. Owned by the GhostRacer that records or replays it; the file
// format around it is run_file.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/vehicle/drive_input.h"

namespace game {

// The car at the start of one physics step, and what the driver asked of it.
struct RunSample {
    eng::vec3 position{0.0f};              // world metres
    eng::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float steerDeg = 0.0f;                 // the steered wheels, right positive
    std::array<float, 4> spin{};           // radians each wheel has turned since the start, unwrapped
    bool boost = false;                    // the boost's flames are on
    eng::DriveInput input;                 // the input that drove the step leading here, kept exactly
};

// A sample as stored: integers in the quantisation steps below; the inputs as their float bits, so
// that a replay feeds the vehicle the very values it had.
struct QuantSample {
    std::array<int32_t, 3> position{};     // kPositionStep units
    std::array<int32_t, 4> rotation{};     // kRotationScale units, the quaternion kept on one hemisphere
    int32_t steer = 0;                     // kSteerStep units
    std::array<int32_t, 4> spin{};         // kSpinStep units
    bool boost = false;
    std::array<uint32_t, 3> input{};       // the float bits of throttle, steer and steerKeys
    bool handbrake = false;
    bool inputBoost = false;
    bool operator==(const QuantSample&) const = default;
};

inline constexpr float kPositionStep = 0.005f;    // metres
inline constexpr float kRotationScale = 8192.0f;  // units per quaternion unit
inline constexpr float kSteerStep = 0.25f;        // degrees
inline constexpr float kSpinStep = 1.0f / 64.0f;  // radians

QuantSample quantise(const RunSample& s, const QuantSample* previous);
RunSample dequantise(const QuantSample& q);

// The samples as a bit stream: each integer as the exp-Golomb code of its difference from the
// straight-line guess of the two samples before it (a car moves smoothly, so nearly every code is
// one to three bits); each input as one bit when unchanged, else its 32 bits.
std::vector<uint8_t> encodeSamples(std::span<const QuantSample> samples);
// Exactly `count` samples from `bytes`; nullopt when the stream ends early or holds a code no
// encoder writes.
std::optional<std::vector<QuantSample>> decodeSamples(std::span<const uint8_t> bytes, size_t count);

struct RunRecord {
    int level = 0;                   // the level's index
    int car = 0;                     // the vehicle template's index (Vehicle1 is 0)
    uint64_t layout = 0;             // layoutHash of the level's centre line when recorded
    int finishStep = 0;              // physics steps from the start to the finish: the time used
    std::vector<int> splitSteps;     // physics step at which each checkpoint was passed, in order
    std::vector<QuantSample> samples;

    void add(const RunSample& s) { samples.push_back(quantise(s, samples.empty() ? nullptr : &samples.back())); }
    RunSample sample(size_t i) const { return dequantise(samples[i]); }
    float seconds() const;           // finishStep in seconds of game time
};

}  // namespace game
