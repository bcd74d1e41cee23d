/*
 * Reads a clip between its frames by blending two neighbouring samples, and makes silent clips of
 * a given length.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace eng {

float AudioClip::sampleAt(double position, bool wrap) const {
    const int n = frames();
    if (n == 0) return 0.0f;
    if (wrap) {
        position = std::fmod(position, static_cast<double>(n));
        // fmod keeps the sign of its first argument: with n = 100, -30 stays -30 and becomes 70
        // here.
        if (position < 0.0) position += n;
    } else if (position < 0.0 || position >= n) {
        return 0.0f;
    }
    const int i = static_cast<int>(position);
    const float frac = static_cast<float>(position - i);
    const float a = samples[static_cast<size_t>(i)];
    const int next = i + 1;
    float b = 0.0f;
    if (next < n) b = samples[static_cast<size_t>(next)];
    else if (wrap) b = samples[0];
    return a + (b - a) * frac;
}

AudioClip AudioClip::silent(std::string name, double seconds) {
    AudioClip clip;
    clip.name = std::move(name);
    // At least one frame, so that even zero seconds gives a clip that is not empty.
    clip.samples.assign(static_cast<size_t>(std::max(1.0, seconds * kMixerRate)), 0.0f);
    return clip;
}

}  // namespace eng
