// Small helpers shared by the audio tests: made-up clips and a mono view of a rendered mix.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace eng::test {

inline std::shared_ptr<const AudioClip> constantClip(float value, int frames) {
    AudioClip c;
    c.name = "constant";
    c.samples.assign(static_cast<size_t>(frames), value);
    return std::make_shared<const AudioClip>(std::move(c));
}

inline std::shared_ptr<const AudioClip> sineClip(float amplitude, float hz, int frames) {
    AudioClip c;
    c.name = "sine";
    for (int i = 0; i < frames; ++i)
        c.samples.push_back(amplitude * static_cast<float>(std::sin(6.283185307179586 * hz * i / kMixerRate)));
    return std::make_shared<const AudioClip>(std::move(c));
}

// A mixer whose limiter has no look-ahead, so that a voice is heard in the very frame it plays:
// for tests that check what comes out at exact frames.
inline MixerDef withoutLookAhead(MixerDef def = {}) {
    def.limiter.lookAheadSeconds = 0.0f;
    return def;
}

// Frame i holds i / frames, so the output tells which clip frame was playing.
inline std::shared_ptr<const AudioClip> rampClip(int frames) {
    AudioClip c;
    c.name = "ramp";
    for (int i = 0; i < frames; ++i) c.samples.push_back(static_cast<float>(i) / frames);
    return std::make_shared<const AudioClip>(std::move(c));
}

// Renders `frames` and returns the left channel, checking on the way that right equals left.
inline std::vector<float> renderMono(Mixer& mixer, int frames, bool* channelsAgree = nullptr) {
    std::vector<float> stereo(2 * static_cast<size_t>(frames));
    mixer.render(stereo.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    bool agree = true;
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = stereo[2 * i];
        agree = agree && stereo[2 * i] == stereo[2 * i + 1];
    }
    if (channelsAgree) *channelsAgree = agree;
    return left;
}

// The bend of the signal (its second difference) where a loop runs from its last frame into its first,
// and the largest bend anywhere inside it: a click is a bend far beyond what the sound itself makes.
inline float loopJoinBend(const std::vector<float>& s) {
    const size_t n = s.size();
    return std::max(std::abs(s[0] - 2 * s[n - 1] + s[n - 2]), std::abs(s[1] - 2 * s[0] + s[n - 1]));
}
inline float largestInnerBend(const std::vector<float>& s) {
    float most = 0.0f;
    for (size_t i = 2; i < s.size(); ++i) most = std::max(most, std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
    return most;
}

inline float peakOf(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

inline float rmsOf(const std::vector<float>& s) {
    double e = 0.0;
    for (float v : s) e += static_cast<double>(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(e / static_cast<double>(s.size())));
}

}  // namespace eng::test
