#include "engine/audio/audio_system.h"

#include "tests/engine/audio/audio_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace eng {
namespace {

const std::string kClips = std::string(TARVOLT_SOURCE_DIR) + "/assets/audio/clips.json";

class AudioTest : public testing::Test {
protected:
    AudioTest() { log.setEchoToStderr(false); }
    Log log;
};

TEST_F(AudioTest, HeadlessServiceLoadsTheClipsAsSilenceAndMovesTheMixOnWithTime) {
    Audio audio(log, {.headless = true, .clipsFile = kClips});
    EXPECT_TRUE(audio.device().isNull());
    EXPECT_EQ(audio.device().driverName(), "null");
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    ASSERT_TRUE(audio.clips().contains("click"));

    const auto click = audio.clips().get("click");
    // Nobody hears the null output: its clips are silence as long as the real ones, never synthesised.
    ClipLibrary heard(log);
    ASSERT_TRUE(heard.loadFile(kClips));
    for (const char* name : {"click", "music_level"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(audio.clips().get(name)->frames(), heard.get(name)->frames());
        EXPECT_EQ(audio.clips().get(name)->seamless, heard.get(name)->seamless);
        EXPECT_EQ(test::peakOf(audio.clips().get(name)->samples), 0.0f);
    }
    const VoiceHandle v = audio.mixer().playOneShot({.clip = click}, 1.0f);
    audio.update(click->seconds() / 2);
    EXPECT_TRUE(audio.mixer().isPlaying(v));
    audio.update(click->seconds());
    EXPECT_FALSE(audio.mixer().isPlaying(v));

    // Frame lengths that are not whole frames add up without drift; a long stall is not made up in full.
    const auto before = audio.mixer().framesRendered();
    for (int i = 0; i < 60; ++i) audio.update(1.0 / 60.0);
    EXPECT_NEAR(static_cast<double>(audio.mixer().framesRendered() - before), kMixerRate, 1.0);
    const auto beforeStall = audio.mixer().framesRendered();
    audio.update(10.0);
    EXPECT_EQ(audio.mixer().framesRendered() - beforeStall, static_cast<std::uint64_t>(kMixerRate / 4));
}

TEST_F(AudioTest, LosingFocusPausesTheWholeMix) {
    Audio audio(log, {.headless = true});
    const VoiceHandle v = audio.mixer().playOneShot({.clip = test::constantClip(0.5f, kMixerRate / 10)}, 1.0f);
    audio.setFocus(false);
    audio.update(1.0);
    EXPECT_TRUE(audio.mixer().isPlaying(v));
    audio.setFocus(true);
    audio.update(0.2);
    EXPECT_FALSE(audio.mixer().isPlaying(v));
}

TEST_F(AudioTest, SdlDeviceThreadPullsTheMix) {
    // SDL's "dummy" driver runs a real device thread with no sound card behind it.
    Audio audio(log, {.device = {.driver = "dummy", .bufferFrames = 256}});
    ASSERT_FALSE(audio.device().isNull()) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_EQ(audio.device().driverName(), "dummy");
    const VoiceHandle v = audio.mixer().play({.clip = test::constantClip(0.25f, 1000), .loop = true});
    // Steer the mix from this thread while the device thread renders it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (audio.mixer().framesRendered() < 4096 && std::chrono::steady_clock::now() < deadline) {
        audio.mixer().setVolume(v, 0.5f);
        audio.mixer().playOneShot({.clip = test::constantClip(0.1f, 64)}, 1.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(audio.mixer().framesRendered(), 4096u);
    EXPECT_TRUE(audio.mixer().isPlaying(v));
    audio.update(1.0);  // a real device is pulled by its thread, never by hand
}

TEST_F(AudioTest, DeviceThatCannotOpenIsOneWarningAndTheNullOutput) {
    Audio audio(log, {.clipsFile = kClips, .device = {.driver = "no-such-driver"}});
    EXPECT_TRUE(audio.device().isNull());
    ASSERT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_EQ(log.count(LogLevel::Warning, "\"no-such-driver\""), 1);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    // Sound goes on silently: voices still start and end in time.
    const VoiceHandle v = audio.mixer().playOneShot({.clip = audio.clips().get("coin")}, 1.0f);
    EXPECT_TRUE(audio.mixer().isPlaying(v));
    audio.update(0.25);
    audio.update(0.25);
    audio.update(0.25);
    EXPECT_FALSE(audio.mixer().isPlaying(v));
}

}  // namespace
}  // namespace eng
