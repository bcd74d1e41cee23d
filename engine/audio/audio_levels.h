// The level rules of the mix as small pure functions: decibels to gain, and the fall of a
// positioned voice's level with distance. Used by the Mixer; tested on their own.
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

inline constexpr float kSilenceDecibels = -80.0f;  // this and below is silence
inline constexpr float kMaxDecibels = 20.0f;       // the loudest boost a parameter may ask for

// Linear gain of `decibels`: 0 dB is 1, -6.02 dB is about 0.5, kSilenceDecibels and below are 0.
inline float decibelsToGain(float decibels) {
    if (!(decibels > kSilenceDecibels)) return 0.0f;
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

// Decibels of a linear `gain`: 1 is 0 dB; 0 (and anything at or under the silence level) is kSilenceDecibels.
inline float gainToDecibels(float gain) {
    if (!(gain > 0.0f)) return kSilenceDecibels;
    return std::clamp(20.0f * std::log10(gain), kSilenceDecibels, kMaxDecibels);
}

enum class Rolloff {
    Inverse,  // minDistance / distance, as sound falls in open air; held beyond maxDistance
    Linear,   // straight from full at minDistance to silence at maxDistance
};

// Gain 0..1 of a voice `distance` metres from the listener: full within `minDistance` metres.
// Distances that make no sense (a non-positive minimum, a maximum under it) are taken at their nearest sense.
inline float distanceGain(float distance, float minDistance, float maxDistance, Rolloff rolloff) {
    const float lo = std::max(minDistance, 1e-3f);
    const float hi = std::max(maxDistance, lo);
    if (!(distance > lo)) return 1.0f;
    switch (rolloff) {
        case Rolloff::Inverse: return lo / std::min(distance, hi);
        case Rolloff::Linear: return hi > lo ? std::clamp((hi - distance) / (hi - lo), 0.0f, 1.0f) : 0.0f;
    }
    return 1.0f;
}

}  // namespace eng
