/*
 * Builds the audio parts from one definition, in which `headless` alone is enough to make the
 * output null, the clips silent and background synthesis unused.
 */
#include "engine/audio/audio_system.h"

namespace eng {

namespace {

AudioDeviceDef outputDef(const AudioDef& def) {
    AudioDeviceDef d = def.device;
    d.null = d.null || def.headless;
    return d;
}

}  // namespace

// device_ is given a reference to mixer_, so mixer_ must be declared, and thereby built, before
// it.
Audio::Audio(Log& log, const AudioDef& def)
    : clips_(log),
      mixer_(log, def.mixer),
      device_(std::make_unique<AudioDevice>(log, mixer_, outputDef(def))),
      warms_(!def.headless),
      warmAfterFirstFrame_(warms_) {
    clips_.setUnheard(def.headless);
    if (!def.clipsFile.empty()) clips_.loadFile(def.clipsFile);
}

void Audio::update(double realSeconds) {
    device_->advance(realSeconds);
    if (warmAfterFirstFrame_) {
        warmAfterFirstFrame_ = false;
        clips_.warmInBackground();
    }
}

}  // namespace eng
