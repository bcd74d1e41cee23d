/*
 * Checks how the mixer turns playing voices into samples, and how it handles levels, handles,
 * slots and errors. Most tests play a clip whose samples are known in advance, render a block to
 * mono and compare single frames with arithmetic done by hand. Each render moves the voices on by
 * the frames asked for, so the tests count frames to know where in a clip a voice stands. Level
 * changes ease in across the next render, which is why many tests throw one render away before
 * measuring. Exact frame indices also depend on a mixer without look-ahead, while the limiter test
 * uses the default mixer and allows for its latency. Bad input is judged by return values and by
 * counting lines in the log.
 */
#include "engine/audio/mixer.h"

#include "engine/audio/clip_library.h"

#include "tests/engine/audio/audio_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace eng {
namespace {

using test::constantClip;
using test::rampClip;
using test::renderMono;

class MixerTest : public testing::Test {
protected:
    // The body runs after both members are built, so it silences only what is logged from then on.
    MixerTest() { log.setEchoToStderr(false); }
    Log log;
    // Declared after the log because members are built in order and the mixer is constructed with
    // that log; swapped, it would be handed a log that does not exist yet. Without look-ahead,
    // frame i of a render is frame i of the sound.
    Mixer mixer{log, test::withoutLookAhead()};
};

// The first frame already has the full level, so a new voice starts at its own volume and does not
// ease up from silence.
TEST_F(MixerTest, VoiceVolumeScalesItsAmplitudeOnBothChannels) {
    for (float volume : {1.0f, 0.5f, 0.25f, 0.0f}) {
        SCOPED_TRACE(volume);
        const VoiceHandle v = mixer.play({.clip = constantClip(0.8f, 1000), .volume = volume});
        bool agree = false;
        const auto out = renderMono(mixer, 256, &agree);
        EXPECT_TRUE(agree);
        EXPECT_FLOAT_EQ(out.front(), 0.8f * volume);
        EXPECT_FLOAT_EQ(out.back(), 0.8f * volume);
        mixer.stop(v);
        // Lets the stopped voice's fade run out; otherwise its tail would add to the next volume's
        // reading.
        renderMono(mixer, Mixer::kStopFadeFrames);
    }
}

TEST_F(MixerTest, OneShotsOfOneClipOverlapAndSum) {
    // The length of 480 frames matters: the renders of 100 and 380 below add up to it exactly.
    const auto clip = constantClip(0.1f, 480);
    const VoiceHandle a = mixer.playOneShot({.clip = clip}, 1.0f);
    const VoiceHandle b = mixer.playOneShot({.clip = clip}, 3.0f);  // a volume scale may pass 1
    EXPECT_NE(a, b);
    EXPECT_EQ(mixer.activeVoices(), 2);
    auto out = renderMono(mixer, 100);
    // The scales multiply the clip and the voices add: 0.1 * 1 + 0.1 * 3 = 0.4.
    EXPECT_FLOAT_EQ(out[50], 0.4f);
    // A third joins while the first two still sound; they end on their own, and it ends after them.
    const VoiceHandle c = mixer.playOneShot({.clip = clip, .volume = 0.5f}, 1.0f);
    out = renderMono(mixer, 380);
    // The third voice has both a volume and a scale, 0.1 * 0.5 * 1 = 0.05, on top of the 0.4 still
    // sounding.
    EXPECT_FLOAT_EQ(out[0], 0.45f);
    EXPECT_FALSE(mixer.isPlaying(a));
    EXPECT_FALSE(mixer.isPlaying(b));
    EXPECT_TRUE(mixer.isPlaying(c));
    out = renderMono(mixer, 200);
    // The third voice is 380 frames in with 100 left, so frame 0 still carries its 0.05 and frame
    // 150 is past its end.
    EXPECT_FLOAT_EQ(out[0], 0.05f);
    EXPECT_FLOAT_EQ(out[150], 0.0f);
    EXPECT_FALSE(mixer.isPlaying(c));
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(MixerTest, MusicVolInDecibelsSetsTheMusicGroupOnly) {
    const GroupId music = mixer.findGroup("Music");
    const VoiceHandle song = mixer.play({.clip = constantClip(0.5f, 100000), .loop = true, .group = music});
    ASSERT_TRUE(mixer.isPlaying(song));
    struct Case {
        float decibels;
        float gain;
        float stored;  // what getParameter gives back
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Gain is 10^(dB / 20), with the stored value held between -80 and 20. The bottom of that
    // range is true silence, a gain of 0 and not 0.0001, and 40 dB is kept as 20, a gain of 10.
    // Boosts come last, so the limiter is not still recovering from one when a quieter case is
    // measured.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},       {-6.0206f, 0.5f, -6.0206f}, {-20.0f, 0.1f, -20.0f},
        {-80.0f, 0.0f, -80.0f},   {-120.0f, 0.0f, -80.0f},    {-inf, 0.0f, -80.0f},
        {6.0206f, 2.0f, 6.0206f}, {40.0f, 10.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decibels);
        ASSERT_TRUE(mixer.setParameter("MusicVol", c.decibels));
        EXPECT_FLOAT_EQ(*mixer.getParameter("MusicVol"), c.stored);
        renderMono(mixer, 64);  // the change eases in over one render
        // The limiter caps the mix at full scale: 40 dB would give 0.5 * 10 = 5 but comes out as
        // 1.
        const float expected = std::min(0.5f * c.gain, 1.0f);
        EXPECT_NEAR(renderMono(mixer, 64)[10], expected, 1e-4f);
    }

    // An effect on the SFX group is untouched by the music's level (once the master limiter has
    // let go of the boost above full scale).
    ASSERT_TRUE(mixer.setParameter("MusicVol", -80.0f));
    // No group is named, so the voice goes to the default one, and with the music silenced it is
    // the only sound left.
    mixer.play({.clip = constantClip(0.3f, 100000), .loop = true});
    for (int block = 0; block < 250; ++block) renderMono(mixer, 512);
    EXPECT_FLOAT_EQ(renderMono(mixer, 64)[10], 0.3f);
    EXPECT_FLOAT_EQ(*mixer.getParameter("SFXVol"), 0.0f);
}

TEST_F(MixerTest, ParameterErrorsAreOneLineAndChangeNothing) {
    ASSERT_TRUE(mixer.setParameter("MusicVol", -12.0f));
    EXPECT_FALSE(mixer.setParameter("MusicVolume", 0.0f));
    // NaN is refused while minus infinity, in the test above, is accepted as silence. The -12 set
    // first shows that a refused call leaves the old value in place.
    EXPECT_FALSE(mixer.setParameter("MusicVol", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(log.count(LogLevel::Error, "\"MusicVolume\""), 1);
    EXPECT_EQ(log.count(LogLevel::Error, "not a number"), 1);
    EXPECT_FLOAT_EQ(*mixer.getParameter("MusicVol"), -12.0f);
    EXPECT_FALSE(mixer.getParameter("MusicVolume").has_value());
}

TEST_F(MixerTest, MasterLevelAppliesOnTopOfEachGroup) {
    mixer.play({.clip = constantClip(0.4f, 100000), .loop = true, .group = mixer.findGroup("Music")});
    mixer.setParameter("MusicVol", -6.0206f);
    mixer.setParameter("MasterVol", -6.0206f);
    renderMono(mixer, 64);
    // The two levels multiply: 0.4 * 0.5 * 0.5 = 0.1.
    EXPECT_NEAR(renderMono(mixer, 64)[0], 0.1f, 1e-4f);
}

// Frame i of the ramp clip has the value i / n, so each output sample tells which clip position
// was read.
TEST_F(MixerTest, PitchTwoPlaysTwiceAsFast) {
    const int n = 1000;
    const VoiceHandle slow = mixer.play({.clip = rampClip(n), .pitch = 1.0f});
    auto out = renderMono(mixer, n + 10);
    EXPECT_FLOAT_EQ(out[300], 0.3f);
    EXPECT_GT(out[n - 1], 0.99f);
    EXPECT_EQ(out[n], 0.0f);
    EXPECT_FALSE(mixer.isPlaying(slow));

    const VoiceHandle fast = mixer.play({.clip = rampClip(n), .pitch = 2.0f});
    // At double speed 499 frames reach position 998 of 1000, so the voice is still alive; the next
    // 10 frames carry it over the end.
    out = renderMono(mixer, n / 2 - 1);
    EXPECT_FLOAT_EQ(out[150], 0.3f);
    EXPECT_TRUE(mixer.isPlaying(fast));
    out = renderMono(mixer, 10);
    EXPECT_FALSE(mixer.isPlaying(fast));
    EXPECT_EQ(out[5], 0.0f);

    // Between frames the clip is interpolated: half speed gives the in-between values.
    mixer.play({.clip = rampClip(n), .pitch = 0.5f});
    out = renderMono(mixer, 3);
    EXPECT_FLOAT_EQ(out[1], 0.5f / n);
}

TEST_F(MixerTest, LoopingVoiceWrapsToTheStartUntilStopped) {
    const int n = 100;
    const VoiceHandle v = mixer.play({.clip = rampClip(n), .loop = true});
    const auto out = renderMono(mixer, 3 * n + 5);
    // Frame 207 of a 100-frame loop is position 7 of the third pass, hence 0.07.
    EXPECT_FLOAT_EQ(out[2 * n + 7], 0.07f);
    EXPECT_TRUE(mixer.isPlaying(v));
    // The voice stands at position 5 after 305 frames. With looping off it plays the remaining 95
    // and ends inside the next 100.
    ASSERT_TRUE(mixer.setLoop(v, false));
    renderMono(mixer, n);
    EXPECT_FALSE(mixer.isPlaying(v));
}

// The handle dies at the call to stop, but the voice goes on sounding until its fade is over. The
// fade starts from the full 0.5, falls on each frame and leaves nothing after kStopFadeFrames,
// when the slot no longer counts as active.
TEST_F(MixerTest, StopFadesOutBrieflyThenIsSilent) {
    const VoiceHandle v = mixer.play({.clip = constantClip(0.5f, 100000), .loop = true});
    renderMono(mixer, 100);
    mixer.stop(v);
    EXPECT_FALSE(mixer.isPlaying(v));
    EXPECT_FALSE(mixer.setVolume(v, 1.0f));  // stale at once
    const auto out = renderMono(mixer, 2 * Mixer::kStopFadeFrames);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    for (int i = 1; i < Mixer::kStopFadeFrames; ++i) ASSERT_LT(out[i], out[i - 1]) << i;  // no jump, only a slope
    EXPECT_EQ(test::peakOf({out.begin() + Mixer::kStopFadeFrames, out.end()}), 0.0f);
    EXPECT_EQ(mixer.activeVoices(), 0);
}

// The gain runs in a straight line from 1 to 0 over the 100 frames and lands on the target at the
// last one: frame i has 1 - (i + 1) / 100, so 0.99, 0.5 and 0 at the frames checked.
TEST_F(MixerTest, VolumeChangeIsEasedAcrossOneRender) {
    const VoiceHandle v = mixer.play({.clip = constantClip(0.5f, 100000), .loop = true});
    renderMono(mixer, 64);
    mixer.setVolume(v, 0.0f);
    const auto out = renderMono(mixer, 100);
    EXPECT_NEAR(out[0], 0.495f, 1e-4f);
    EXPECT_NEAR(out[49], 0.25f, 1e-4f);
    EXPECT_EQ(out[99], 0.0f);
}

TEST_F(MixerTest, PauseHoldsEveryVoiceWhereItIs) {
    const int n = 1000;
    const VoiceHandle v = mixer.play({.clip = rampClip(n)});
    renderMono(mixer, 100);
    mixer.setPaused(true);
    EXPECT_TRUE(mixer.paused());
    EXPECT_EQ(test::peakOf(renderMono(mixer, 5000)), 0.0f);
    EXPECT_TRUE(mixer.isPlaying(v));
    mixer.setPaused(false);
    // Frame 100 of the ramp is 0.1, so the 5000 paused frames did not advance the voice. This
    // render uses that frame up and leaves the voice at 101.
    EXPECT_FLOAT_EQ(renderMono(mixer, 1)[0], 0.1f);

    // One voice can hold too, while the rest plays on.
    mixer.play({.clip = constantClip(0.2f, 100000), .loop = true});
    ASSERT_TRUE(mixer.setVoicePaused(v, true));
    auto out = renderMono(mixer, 100);
    EXPECT_FLOAT_EQ(out[50], 0.2f);
    mixer.setVoicePaused(v, false);
    // The held voice resumes at position 101, worth 0.101, on top of the loop's steady 0.2.
    EXPECT_FLOAT_EQ(renderMono(mixer, 1)[0], 0.2f + 0.101f);
}

// A handle is a slot plus a generation. Empty, out-of-range and outdated handles must all be
// refused without touching any voice.
TEST_F(MixerTest, StaleHandlesNeverReachANewerVoice) {
    EXPECT_FALSE(VoiceHandle{}.valid());
    EXPECT_FALSE(mixer.isPlaying(VoiceHandle{}));
    EXPECT_FALSE(mixer.setPitch(VoiceHandle{}, 2.0f));
    EXPECT_FALSE(mixer.isPlaying({.slot = 99999, .generation = 1}));

    const VoiceHandle old = mixer.playOneShot({.clip = constantClip(0.1f, 10)}, 1.0f);
    // Runs past the clip's 10 frames so that the one-shot ends and gives up its slot.
    renderMono(mixer, 20);
    const VoiceHandle fresh = mixer.play({.clip = constantClip(0.1f, 100000), .loop = true});
    ASSERT_EQ(fresh.slot, old.slot);  // the slot is reused...
    EXPECT_FALSE(mixer.isPlaying(old));
    EXPECT_FALSE(mixer.setVolume(old, 0.0f));  // ...but the old handle cannot touch the new voice
    mixer.stop(old);
    EXPECT_TRUE(mixer.isPlaying(fresh));
    EXPECT_FLOAT_EQ(renderMono(mixer, 4)[2], 0.1f);
}

TEST(Mixer, FullPoolGivesWayToTheOldestOneShotButNeverToALoop) {
    Log log;
    log.setEchoToStderr(false);
    Mixer mixer(log, MixerDef{.maxVoices = 2});
    // The loop is the oldest voice of all, yet the one-shot started after it is the one that gives
    // way.
    const VoiceHandle loop = mixer.play({.clip = constantClip(0.1f, 1000), .loop = true});
    const VoiceHandle older = mixer.playOneShot({.clip = constantClip(0.1f, 1000)}, 1.0f);
    const VoiceHandle newer = mixer.playOneShot({.clip = constantClip(0.1f, 1000)}, 1.0f);
    EXPECT_TRUE(mixer.isPlaying(loop));
    EXPECT_FALSE(mixer.isPlaying(older));
    EXPECT_TRUE(mixer.isPlaying(newer));

    mixer.play({.clip = constantClip(0.1f, 1000), .loop = true});  // takes the one-shot's place
    EXPECT_FALSE(mixer.isPlaying(newer));
    EXPECT_FALSE(mixer.play({.clip = constantClip(0.1f, 1000), .loop = true}).valid());
    EXPECT_FALSE(mixer.playOneShot({.clip = constantClip(0.1f, 1000)}, 1.0f).valid());
    // Both refused plays above, a loop and a one-shot, share a single warning.
    EXPECT_EQ(log.count(LogLevel::Warning, "voices are looping"), 1);
}

TEST(Mixer, GroupSetupIsCheckedOnceWhenMade) {
    Log log;
    log.setEchoToStderr(false);
    // Voice names a parent that does not exist, and MusicVol names a group that does not exist.
    // Each costs one error line during construction, and the mixer still works.
    Mixer mixer(log, test::withoutLookAhead(MixerDef{.groups = {{"Master", ""}, {"Voice", "Nowhere"}},
                                                     .parameters = {{"VoiceVol", "Voice"}, {"MusicVol", "Music"}},
                                                     .defaultGroup = "Voice"}));
    EXPECT_EQ(log.count(LogLevel::Error, "\"Nowhere\""), 1);
    EXPECT_EQ(log.count(LogLevel::Error, "parameter \"MusicVol\" drives unknown group \"Music\""), 1);
    EXPECT_FALSE(mixer.getParameter("MusicVol").has_value());
    // The orphan hangs under the root, so the root still rules it.
    mixer.play({.clip = constantClip(0.4f, 1000), .loop = true});
    mixer.setParameter("VoiceVol", -6.0206f);
    mixer.setParameter("MasterVol", -6.0206f);  // not exposed here
    renderMono(mixer, 16);
    // Only the Voice level counts, 0.4 * 0.5 = 0.2; had the MasterVol call taken effect, this
    // would be 0.1.
    EXPECT_NEAR(renderMono(mixer, 16)[0], 0.2f, 1e-4f);
    // An unknown name falls back to the default group, here Voice at index 1, and logs a line of
    // its own, worded differently from the one made at construction.
    EXPECT_EQ(mixer.findGroup("Music"), 1);
    EXPECT_EQ(log.count(LogLevel::Error, "audio mixer: unknown group \"Music\""), 1);
}

TEST(AudioLevels, DistanceRolloffTable) {
    struct Case {
        float distance, minDistance, maxDistance;
        Rolloff rolloff;
        float gain;
    };
    // Inverse gain is minimum / distance, with the distance held between the two limits: 2 / 10 =
    // 0.2, and 400 m counts as 100. Linear gain is (maximum - distance) / (maximum - minimum): (20
    // - 15) / 10 = 0.5. A millimetre minimum at half a metre gives 0.001 / 0.5 = 0.002. A NaN
    // distance yields full gain, so it cannot spread into the mix.
    const Case cases[] = {
        {0.0f, 1.0f, 100.0f, Rolloff::Inverse, 1.0f},   {1.0f, 1.0f, 100.0f, Rolloff::Inverse, 1.0f},
        {2.0f, 1.0f, 100.0f, Rolloff::Inverse, 0.5f},   {10.0f, 2.0f, 100.0f, Rolloff::Inverse, 0.2f},
        {100.0f, 1.0f, 100.0f, Rolloff::Inverse, 0.01f}, {400.0f, 1.0f, 100.0f, Rolloff::Inverse, 0.01f},  // held
        {5.0f, 10.0f, 20.0f, Rolloff::Linear, 1.0f},    {15.0f, 10.0f, 20.0f, Rolloff::Linear, 0.5f},
        {20.0f, 10.0f, 20.0f, Rolloff::Linear, 0.0f},   {50.0f, 10.0f, 20.0f, Rolloff::Linear, 0.0f},
        {0.5f, 0.0f, 10.0f, Rolloff::Inverse, 0.002f},  // a zero minimum is taken as a millimetre
        {8.0f, 4.0f, 2.0f, Rolloff::Inverse, 1.0f},     // a maximum under the minimum is the minimum
        {8.0f, 4.0f, 2.0f, Rolloff::Linear, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 10.0f, Rolloff::Linear, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " m, " << c.minDistance << ".." << c.maxDistance);
        EXPECT_NEAR(distanceGain(c.distance, c.minDistance, c.maxDistance, c.rolloff), c.gain, 1e-6f);
    }
}

TEST(AudioLevels, DecibelsAndGainConvertBothWays) {
    struct Case {
        float decibels, gain;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{20.0f, 10.0f}}) {
        EXPECT_NEAR(decibelsToGain(c.decibels), c.gain, 1e-4f);
        EXPECT_NEAR(gainToDecibels(c.gain), c.decibels, 1e-3f);
    }
    // Compared exactly, since the silence floor must map to a true zero, and zero back to the
    // floor and not to minus infinity.
    EXPECT_EQ(decibelsToGain(kSilenceDecibels), 0.0f);
    EXPECT_EQ(gainToDecibels(0.0f), kSilenceDecibels);
}

TEST_F(MixerTest, PositionedVoiceFallsOffWithDistanceFromTheListener) {
    const VoiceHandle v = mixer.play({.clip = constantClip(0.8f, 100000), .loop = true, .spatial = true,
                                      .position = {4.0f, 0.0f, 0.0f}, .minDistance = 1.0f, .maxDistance = 50.0f});
    // The listener starts at the origin, 4 m away: 0.8 * 1 / 4 = 0.2. The moves below leave 2 m,
    // for 0.4, and then 0.5 m, which is inside the minimum distance and so gives the full 0.8.
    EXPECT_FLOAT_EQ(renderMono(mixer, 16)[0], 0.2f);
    mixer.setListenerPosition({4.0f, 0.0f, 2.0f});
    renderMono(mixer, 16);
    EXPECT_FLOAT_EQ(renderMono(mixer, 16)[0], 0.4f);
    mixer.setPosition(v, {4.0f, 0.0f, 2.5f});
    renderMono(mixer, 16);
    EXPECT_FLOAT_EQ(renderMono(mixer, 16)[0], 0.8f);
    // A voice without a position ignores the listener.
    mixer.play({.clip = constantClip(0.1f, 100000), .loop = true, .position = {1000.0f, 0.0f, 0.0f}});
    // 0.8 + 0.1; at 1000 m the second voice would be almost inaudible if its position counted.
    EXPECT_FLOAT_EQ(renderMono(mixer, 16)[0], 0.9f);
}

// The star jingle is played at three times its volume: the master limiter holds the mix under full
// scale and scales the jingle down as a whole instead of flattening its peaks.
TEST(MixerLimiter, AOneShotPastFullScaleIsLimitedNotClipped) {
    Log log;
    log.setEchoToStderr(false);
    ClipLibrary clips(log);
    ASSERT_TRUE(clips.loadFile(std::string(TARVOLT_SOURCE_DIR) + "/assets/audio/clips.json"));
    const auto star = clips.get("star");
    Mixer mixer(log);
    const int latency = mixer.latencyFrames();
    EXPECT_GT(latency, 0) << "the game's limiter looks ahead";
    mixer.playOneShot({.clip = star}, 3.0f);
    std::vector<float> out;
    float deepest = 0.0f;
    // Renders the latency on top of the clip's length, so that the jingle's last frame has come
    // out and the index i + latency below stays in range.
    while (out.size() < static_cast<size_t>(star->frames() + latency)) {
        const auto block = renderMono(mixer, 512);
        out.insert(out.end(), block.begin(), block.end());
        // The reduction is zero or negative decibels and is read once after each block, so the
        // smallest reading is the strongest limiting seen.
        deepest = std::min(deepest, mixer.limiterReductionDecibels());
    }
    EXPECT_LE(test::peakOf(out), 1.0f);
    EXPECT_GT(test::peakOf(out), 0.95f);
    EXPECT_LT(deepest, -3.0f) << "the jingle at 3.0 passes full scale by far";

    // What each frame of the jingle met on its way out changes smoothly: a gain, not a clip. A hard
    // clip would jump between about 1/3 at the peaks and 1 near every zero crossing.
    const std::vector<float>& in = star->samples;
    float biggestStep = 0.0f, lastGain = -1.0f;
    for (size_t i = 0; i < in.size(); ++i) {
        const float ideal = 3.0f * in[i];
        // Near a zero crossing the division below would magnify rounding errors, so these frames
        // are skipped. Resetting lastGain to -1 keeps a step from being measured across the gap.
        if (std::abs(ideal) < 0.3f) {
            lastGain = -1.0f;
            continue;
        }
        // Output lags input by the latency, so frame i of the jingle is compared with frame i +
        // latency of the mix.
        const float gain = out[i + static_cast<size_t>(latency)] / ideal;
        ASSERT_GT(gain, 0.0f) << i;
        ASSERT_LE(gain, 1.0f + 1e-6f) << i;
        if (lastGain > 0.0f) biggestStep = std::max(biggestStep, std::abs(gain - lastGain));
        lastGain = gain;
    }
    EXPECT_LT(biggestStep, 0.02f);

    // A quiet sound after it passes untouched once the limiter has let go.
    for (int block = 0; block < 300; ++block) renderMono(mixer, 512);
    EXPECT_EQ(mixer.limiterReductionDecibels(), 0.0f);
    mixer.play({.clip = constantClip(0.5f, 100000), .loop = true});
    // The first frames are still the limiter's delay, so the reading is taken 10 frames after it.
    // Exact equality holds only if the limiter's gain is back at exactly 1.
    EXPECT_EQ(renderMono(mixer, latency + 64)[static_cast<size_t>(latency) + 10], 0.5f);
}

}  // namespace
}  // namespace eng
