#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr double kMaxCatchUpSeconds = 0.25;

int validBufferFrames(int frames) {
    int pow2 = 64;
    while (pow2 < frames && pow2 < 8192) pow2 *= 2;
    return pow2;
}

}  // namespace

AudioDevice::AudioDevice(Log& log, Mixer& mixer, const AudioDeviceDef& def) : log_(log), mixer_(mixer) {
    if (def.null) return;

    if (!def.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, def.driver.c_str());
    const int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!def.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the choice is for this device only
    if (initialised != 0) {
        log_.warning(std::string("audio: no sound output (SDL audio") +
                     (def.driver.empty() ? "" : " driver \"" + def.driver + "\"") + ": " + SDL_GetError() +
                     "); continuing without sound");
        return;
    }
    ownsSubsystem_ = true;

    SDL_AudioSpec want{};
    want.freq = kMixerRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(validBufferFrames(def.bufferFrames));
    want.callback = &AudioDevice::pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer sees one format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        // The subsystem stays up until the device goes: quitting it waits for the driver's device
        // watching thread to wake (a tenth of a second with ALSA), which would delay the first frame.
        log_.warning(std::string("audio: cannot open a sound device (") + SDL_GetError() + "); continuing without sound");
        return;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driverName_ = name ? name : "unknown";
    log_.info("audio: output opened on driver \"" + driverName_ + "\" at " + std::to_string(kMixerRate) + " Hz");
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a pull under way to finish
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::pull(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    device->mixer_.render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void AudioDevice::advance(double seconds) {
    if (!isNull() || !(seconds > 0.0)) return;
    owedFrames_ += std::min(seconds, kMaxCatchUpSeconds) * kMixerRate;
    const int frames = static_cast<int>(owedFrames_);
    owedFrames_ -= frames;
    mixer_.advance(frames);
}

}  // namespace eng
