// The sound output: an SDL2 audio device whose thread pulls the mix from a Mixer, or the null
// output of headless runs, which the owner advances by hand. Owned by the Audio service.
#pragma once

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct AudioDeviceDef {
    bool null = false;          // no SDL device at all, as in headless runs
    std::string driver{};       // SDL audio driver, e.g. "pulseaudio" or "dummy"; empty lets SDL choose
    int bufferFrames = 512;     // frames per pull of the device, a power of two in 64..8192
};

class AudioDevice {
public:
    // Opens the output for `mixer` at once. A device that cannot open (no sound card, as on CI) is
    // one warning line, and the null output stands in.
    AudioDevice(Log& log, Mixer& mixer, const AudioDeviceDef& def = {});
    ~AudioDevice();  // closes the device; the mixer is not touched afterwards
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isNull() const { return device_ == 0; }
    const std::string& driverName() const { return driverName_; }  // "null" for the null output

    // The null output renders the mix that `seconds` of real time would have played, and drops it,
    // so that voices end on time without a sound card; a real device ignores this (its thread pulls).
    // At most a quarter second is made up at once, so that a stall does not cost a burst of work.
    void advance(double seconds);

private:
    static void pull(void* self, std::uint8_t* stream, int bytes);

    Log& log_;
    Mixer& mixer_;
    std::uint32_t device_ = 0;   // SDL_AudioDeviceID; 0 is the null output
    bool ownsSubsystem_ = false;
    std::string driverName_ = "null";
    double owedFrames_ = 0.0;    // null output: fraction of a frame carried to the next advance
};

}  // namespace eng
