#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"

namespace {

// Peak of a short stretch of the mix.
float peak(eng::Mixer& m) {
    std::vector<float> buf(2 * 2400);
    m.render(buf.data(), 2400);
    float p = 0.0f;
    for (float s : buf) p = std::max(p, std::abs(s));
    return p;
}

TEST(AudioSource, PlaysStopsWithItsObjectAndOverlapsOneShots) {
    eng::Engine engine(eng::EngineDef{TARVOLT_SOURCE_DIR "/assets", "", false});
    // The null output with heard clips: a headless run's clips are silence, and this mix is measured.
    auto& audio = engine.provide(std::make_unique<eng::AudioService>(
        engine, eng::AudioDef{false, TARVOLT_SOURCE_DIR "/assets/audio/clips.json", {}, {.null = true}}));
    auto& go = engine.scene().createObject("CoinAudioSource");
    auto& src = go.addComponent<eng::AudioSource>();
    src.clip = "engine";
    src.loop = true;
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    EXPECT_GT(peak(audio.mixer()), 0.01f);
    go.setActive(false);  // hiding the object silences it
    EXPECT_FALSE(src.isPlaying());
    peak(audio.mixer());
    EXPECT_LT(peak(audio.mixer()), 1e-4f);
    go.setActive(true);
    src.PlayOneShot("coin", 1.0f);
    const float one = peak(audio.mixer());
    src.Stop();
    src.PlayOneShot("coin", 1.0f);
    src.PlayOneShot("coin", 1.0f);
    EXPECT_GT(peak(audio.mixer()), one * 1.5f);  // two at once add up
}

}  // namespace
