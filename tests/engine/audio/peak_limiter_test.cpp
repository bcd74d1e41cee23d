#include "engine/audio/peak_limiter.h"

#include "engine/audio/audio_clip.h"
#include "tests/engine/audio/audio_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace eng {
namespace {

// Runs `mono` through `limiter` in blocks of `block` frames (as a device pulls) and returns the
// left channel, checking that right follows left.
std::vector<float> limit(PeakLimiter& limiter, const std::vector<float>& mono, int block = 512) {
    std::vector<float> stereo;
    for (float s : mono) stereo.insert(stereo.end(), {s, s});
    for (size_t at = 0; at < mono.size(); at += static_cast<size_t>(block)) {
        const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), mono.size() - at));
        limiter.process(stereo.data() + 2 * at, n);
    }
    std::vector<float> left(mono.size());
    for (size_t i = 0; i < mono.size(); ++i) {
        left[i] = stereo[2 * i];
        EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]) << i;
    }
    return left;
}

std::vector<float> sine(float amplitude, float hz, int frames) { return test::sineClip(amplitude, hz, frames)->samples; }

// The gain each input frame met on its way out: output / input where the input is not near zero.
struct Gains {
    float lowest = 1.0f, highest = 0.0f;
};
Gains gainsMet(const std::vector<float>& in, const std::vector<float>& out, int latency, size_t from, size_t to) {
    Gains g;
    for (size_t i = from; i < to && i + static_cast<size_t>(latency) < out.size(); ++i) {
        if (std::abs(in[i]) < 0.2f) continue;
        const float gain = out[i + static_cast<size_t>(latency)] / in[i];
        g.lowest = std::min(g.lowest, gain);
        g.highest = std::max(g.highest, gain);
    }
    return g;
}

TEST(PeakLimiter, QuietAudioPassesBitForBitOnlyDelayed) {
    for (float lookAhead : {0.0f, 0.0015f, 0.01f}) {
        SCOPED_TRACE(lookAhead);
        PeakLimiter limiter({.lookAheadSeconds = lookAhead}, kMixerRate);
        EXPECT_EQ(limiter.latencyFrames(), static_cast<int>(std::lround(lookAhead * kMixerRate)));
        const auto in = sine(0.99f, 440.0f, 4800);
        const auto out = limit(limiter, in, 100);
        const size_t latency = static_cast<size_t>(limiter.latencyFrames());
        for (size_t i = 0; i < latency; ++i) ASSERT_EQ(out[i], 0.0f) << i;
        for (size_t i = 0; i + latency < in.size(); ++i) ASSERT_EQ(out[i + latency], in[i]) << i;
        EXPECT_EQ(limiter.gainReductionDecibels(), 0.0f);
    }
}

// A loud tone, a spike, a tone that swells past full scale: nothing passes full scale, and once the
// attack is over the tone comes out as a scaled copy of itself, near full scale, not flattened.
TEST(PeakLimiter, LoudAudioIsScaledUnderFullScaleNotClipped) {
    struct Case {
        const char* name;
        std::vector<float> in;
        float settledGain;  // what the gain settles at, ceiling / peak; 0 when it keeps moving
    };
    std::vector<float> spike(2400, 0.1f);
    spike[1200] = 4.0f;
    std::vector<float> swell = sine(1.0f, 220.0f, 9600);
    for (size_t i = 0; i < swell.size(); ++i) swell[i] *= 0.5f + 2.5f * static_cast<float>(i) / swell.size();
    const std::vector<Case> cases = {
        {"tone at 3 times full scale", sine(3.0f, 440.0f, 9600), 1.0f / 3.0f},
        {"low tone at 2.4", sine(2.4f, 80.0f, 19200), 1.0f / 2.4f},
        {"one-frame spike", spike, 0.0f},
        {"swell from half to three times full scale", swell, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeakLimiter limiter({}, kMixerRate);
        const int latency = limiter.latencyFrames();
        const auto out = limit(limiter, c.in);
        EXPECT_LE(test::peakOf(out), 1.0f);
        EXPECT_GE(test::peakOf(out), 0.95f) << "held at full scale, not pushed far under it";
        if (c.settledGain > 0.0f) {
            // After 10 ms the gain met by each frame stays within 2% of the settled gain.
            const Gains g = gainsMet(c.in, out, latency, kMixerRate / 100, c.in.size());
            EXPECT_LE(g.highest, c.settledGain * 1.001f);
            EXPECT_GE(g.lowest, c.settledGain * 0.98f);
        }
    }
}

TEST(PeakLimiter, TheAttackRampsDownAheadOfAPeakAndTheReleaseComesBackToUnity) {
    PeakLimiter limiter({.lookAheadSeconds = 0.002f, .holdSeconds = 0.005f, .releaseSeconds = 0.05f}, kMixerRate);
    const int latency = limiter.latencyFrames();
    ASSERT_EQ(latency, 96);
    std::vector<float> in(kMixerRate, 0.5f);
    in[4800] = 2.0f;
    const auto out = limit(limiter, in);
    const size_t peakOut = 4800 + static_cast<size_t>(latency);
    EXPECT_NEAR(out[peakOut], 1.0f, 1e-5f);
    // Before the peak the gain slides down frame by frame, with no step.
    for (size_t i = 4799; i + 1 < peakOut; ++i) {
        ASSERT_LE(out[i + 1], out[i]) << i;
        ASSERT_LT(out[i] - out[i + 1], 0.5f * 0.5f / latency + 1e-6f) << i;
    }
    EXPECT_NEAR(out[peakOut - 1], 0.25f, 0.01f) << "the frame before the peak meets its gain already";
    // The held gain stays down for the hold, then comes back: a second later it is unity again.
    EXPECT_NEAR(out[peakOut + 100], 0.25f, 0.01f);
    EXPECT_EQ(out.back(), 0.5f);
    EXPECT_EQ(limiter.gainReductionDecibels(), 0.0f);
}

TEST(PeakLimiter, AFrameThatIsNotANumberIsSilencedWithoutTouchingTheRest) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        PeakLimiter limiter({.lookAheadSeconds = 0.0f}, kMixerRate);
        std::vector<float> in(480, 0.5f);
        in[10] = bad;
        const auto out = limit(limiter, in);
        EXPECT_EQ(out[10], 0.0f);
        EXPECT_EQ(out[9], 0.5f);
        EXPECT_EQ(out[11], 0.5f);
    }
}

}  // namespace
}  // namespace eng
