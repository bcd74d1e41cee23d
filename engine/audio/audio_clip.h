// A sound ready to play: mono float samples at the mixer rate, synthesised from a recipe by
// ClipSynth and shared (read-only) between the clip library and the mixer's voices.
#pragma once

#include <string>
#include <vector>

namespace eng {

inline constexpr int kMixerRate = 48000;  // frames per second of every clip and of the mix

struct AudioClip {
    std::string name;
    std::vector<float> samples;  // mono, kMixerRate per second, each in [-1, 1]
    bool seamless = false;       // made to repeat: the frame after the last is frame 0 again

    int frames() const { return static_cast<int>(samples.size()); }
    double seconds() const { return static_cast<double>(samples.size()) / kMixerRate; }

    // The signal at fractional frame `position`, linearly interpolated. With `wrap` the clip is
    // read as an endless loop (the last frame joins frame 0); without it, silence lies outside.
    float sampleAt(double position, bool wrap) const;

    // The stand-in for a clip that could not be made: `seconds` of silence.
    static AudioClip silent(std::string name, double seconds = 0.1);
};

}  // namespace eng
