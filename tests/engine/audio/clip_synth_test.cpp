#include "engine/audio/clip_synth.h"

#include "tests/engine/audio/audio_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {
namespace {

AudioClip make(const char* recipeJson) {
    return synthesiseClip("test", readClipRecipe(nlohmann::json::parse(recipeJson), "/clips/test"));
}

// Amplitude of the `hz` component of s[from, to): 1 for a unit sine at that pitch, near 0 without it.
float toneStrength(const std::vector<float>& s, size_t from, size_t to, float hz) {
    double re = 0.0, im = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double w = 2.0 * 3.141592653589793 * hz * static_cast<double>(i) / kMixerRate;
        re += s[i] * std::cos(w);
        im += s[i] * std::sin(w);
    }
    return static_cast<float>(2.0 * std::hypot(re, im) / static_cast<double>(to - from));
}

int risingZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
    return n;
}

TEST(NoteFrequency, NamesMapToEqualTemperamentAroundA440) {
    struct Case {
        const char* name;
        float hz;  // 0: not a note name
    };
    const Case cases[] = {
        {"A4", 440.0f}, {"A5", 880.0f}, {"C4", 261.626f}, {"A#4", 466.164f}, {"Bb4", 466.164f},
        {"C-1", 8.1758f}, {"E6", 1318.51f}, {"H4", 0}, {"a4", 0}, {"A", 0}, {"A10", 0}, {"C#", 0},
        {"A4x", 0}, {"", 0}, {"-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hz = noteFrequency(c.name);
        if (c.hz == 0) {
            EXPECT_FALSE(hz.has_value());
        } else {
            ASSERT_TRUE(hz.has_value());
            EXPECT_NEAR(*hz, c.hz, c.hz * 1e-4f);
        }
    }
}

TEST(EnvelopeLevel, AttackDecaySustainRelease) {
    const Envelope env{.attack = 0.1f, .decay = 0.2f, .sustain = 0.5f, .release = 0.4f};
    struct Case {
        double t, noteOff;
        float level;
    };
    const Case cases[] = {
        {-0.1, 1.0, 0.0f},   // before the note
        {0.05, 1.0, 0.5f},   // half-way up the attack
        {0.1, 1.0, 1.0f},    // top of the attack
        {0.2, 1.0, 0.625f},  // half-way down the decay (it eases into the sustain)
        {0.5, 1.0, 0.5f},    // held
        {1.2, 1.0, 0.125f},  // half-way through the release
        {1.4, 1.0, 0.0f},    // released
        {0.06, 0.05, 0.5f * 0.975f * 0.975f},  // let go half-way up the attack
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " off=" << c.noteOff);
        EXPECT_NEAR(envelopeLevel(env, c.t, c.noteOff), c.level, 1e-4f);
    }
}

TEST(SynthesiseClip, SineNoteSoundsAtItsPitchForItsLength) {
    const AudioClip clip = make(R"({"tempo": 120, "layers": [{"osc": "sine", "gain": 0.5,
        "env": {"attack": 0.01, "release": 0.05}, "notes": [{"start": 1, "length": 1, "freq": 1000}]}]})");
    // At 120 beats a minute the note sounds from 0.5 s to 1.0 s, then releases for 0.05 s.
    EXPECT_GT(clip.seconds(), 1.05);
    EXPECT_LT(clip.seconds(), 1.1);
    EXPECT_FALSE(clip.seamless);
    EXPECT_EQ(test::peakOf({clip.samples.begin(), clip.samples.begin() + kMixerRate / 2}), 0.0f);
    EXPECT_NEAR(risingZeroCrossings(clip.samples, kMixerRate / 2 + 480, kMixerRate - 480), 480, 1);
    EXPECT_NEAR(test::peakOf(clip.samples), 0.5f, 0.01f);
    EXPECT_EQ(clip.samples.back(), 0.0f);
}

TEST(SynthesiseClip, SequenceTokensLayNotesEndToEnd) {
    // A rest, half a beat of A4, then a chord; at 60 beats a minute one beat is a second.
    const AudioClip clip = make(R"({"layers": [{"osc": "sine", "env": {"attack": 0, "release": 0},
        "seq": "-:0.5 A4:0.5 A5+E6:0.5"}]})");
    const size_t half = kMixerRate / 2;
    EXPECT_EQ(test::peakOf({clip.samples.begin(), clip.samples.begin() + half}), 0.0f);
    const float a4 = toneStrength(clip.samples, half, 2 * half, 440.0f);
    EXPECT_GT(a4, 0.3f);  // the chord, peaking near 2, scales the whole clip down
    EXPECT_LT(toneStrength(clip.samples, half, 2 * half, 880.0f), 0.01f);
    // The chord holds both of its notes, at the level the single note had, and not the note before it.
    EXPECT_NEAR(toneStrength(clip.samples, 2 * half, 3 * half, 880.0f), a4, 0.02f);
    EXPECT_NEAR(toneStrength(clip.samples, 2 * half, 3 * half, 1318.51f), a4, 0.02f);
    EXPECT_LT(toneStrength(clip.samples, 2 * half, 3 * half, 440.0f), 0.01f);
}

TEST(SynthesiseClip, LoudRecipesAreScaledIntoRangeNotClipped) {
    const char* layers = R"([
        {"osc": "square", "gain": 4, "notes": [{"length": 0.2, "chord": ["C4", "E4", "G4"]}]},
        {"osc": "noise", "gain": 4, "notes": [{"length": 0.2, "freq": 440}]}])";
    const AudioClip loud = make((std::string(R"({"gain": 4, "layers": )") + layers + "}").c_str());
    const AudioClip quiet = make((std::string(R"({"gain": 0.01, "layers": )") + layers + "}").c_str());
    const float peak = test::peakOf(loud.samples);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.95f);
    ASSERT_LT(test::peakOf(quiet.samples), 0.9f);  // this one needed no scaling
    // Scaled, the loud clip is the quiet one made louder, sample for sample; clipped, its tops would be flat.
    const float k = peak / test::peakOf(quiet.samples);
    float worst = 0.0f;
    for (size_t i = 0; i < loud.samples.size(); ++i) worst = std::max(worst, std::abs(loud.samples[i] - k * quiet.samples[i]));
    EXPECT_LT(worst, 1e-4f);
}

TEST(SynthesiseClip, LoopWrapsSoundPastItsEndOntoItsStart) {
    // The note starts late in the loop; its release rings past the end and must come back at the start.
    const AudioClip clip = make(R"({"length": 1, "loop": true, "layers": [{"osc": "triangle",
        "env": {"attack": 0.001, "release": 0.3}, "notes": [{"start": 0.9, "length": 0.05, "freq": 400}]}]})");
    EXPECT_TRUE(clip.seamless);
    EXPECT_EQ(clip.frames(), kMixerRate);
    EXPECT_GT(test::peakOf({clip.samples.begin() + kMixerRate / 20, clip.samples.begin() + kMixerRate / 10}), 0.05f);
    EXPECT_EQ(test::peakOf({clip.samples.begin() + kMixerRate / 2, clip.samples.begin() + kMixerRate * 8 / 10}), 0.0f);
}

TEST(SynthesiseClip, HeldLoopJoinsSeamlesslyEvenAtPitchesThatDoNotFitIt) {
    // 440 Hz does not give whole cycles in 0.37 s, nor 5.5 Hz of wobble; a loop must still not click.
    const AudioClip clip = make(R"({"length": 0.37, "loop": true, "layers": [
        {"osc": "sine", "env": {"attack": 0, "release": 0}, "tremolo": {"rate": 5.5, "depth": 0.5},
         "notes": [{"length": 0.37, "freq": 440}]},
        {"osc": "saw", "gain": 0.3, "lowpass": 800, "env": {"attack": 0, "release": 0},
         "notes": [{"length": 0.37, "freq": 97}]}]})");
    ASSERT_GT(test::rmsOf(clip.samples), 0.1f);
    EXPECT_LE(test::loopJoinBend(clip.samples), test::largestInnerBend(clip.samples));
}

}  // namespace
}  // namespace eng
