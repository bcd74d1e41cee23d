// The audio service of the engine context: the clip library, the mixer and the sound output,
// made together from one definition and thrown away together. Components reach sound through it.
#pragma once

#include "engine/audio/audio_device.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

#include <memory>
#include <string>

namespace eng {

struct AudioDef {
    bool headless = false;   // the null output: no SDL device is opened, update() advances the mix;
                             // clips play as silence of their length (nobody hears it), never synthesised
    std::string clipsFile{}; // path of the clip recipes read at start; empty loads none
    MixerDef mixer{};        // groups and exposed parameters
    AudioDeviceDef device{}; // driver and buffer of the real output (its `null` is set by `headless`)
};

class Audio {
public:
    explicit Audio(Log& log, const AudioDef& def = {});
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    ClipLibrary& clips() { return clips_; }
    Mixer& mixer() { return mixer_; }
    const Mixer& mixer() const { return mixer_; }
    const AudioDevice& device() const { return *device_; }

    // Once a frame with the real time that passed (seconds): moves the null output on; a real one
    // pulls by itself. After the first frame of a run with a window, the clips not yet used are
    // synthesised on a thread of their own, so no later first sound waits; headless runs make
    // each clip on its first use only.
    void update(double realSeconds);
    // Whether clips are made off the main thread (a run with a window), so a source may wait for one.
    bool warmsClips() const { return warms_; }
    // Focus loss pauses the whole mix; regaining focus resumes it where it was.
    void setFocus(bool focused) { mixer_.setPaused(!focused); }

private:
    // In this order so that the output closes first, before the mixer and the clips it plays go.
    ClipLibrary clips_;
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    bool warms_ = false;
    bool warmAfterFirstFrame_ = false;
};

}  // namespace eng
