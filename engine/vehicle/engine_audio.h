// The sound of a vehicle's engine: the looping engine clip's pitch and volume follow the rpm and
// the throttle, and fall quiet when the engine stops.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace eng {

class VehicleController;

class EngineAudio : public Component {
public:
    AudioSource* source = nullptr;  // the looping engine clip, under "All Audio Sources"
    float idlePitch = 0.7f;         // playback rate at idle rpm
    float maxPitch = 1.9f;          // playback rate at the rpm limit
    float idleVolume = 0.35f;
    float fullVolume = 0.6f;

    void Start() override;
    void LateUpdate() override;

    static void reflect(Reflect<EngineAudio>& r) {
        r.field("source", &EngineAudio::source)
            .field("idlePitch", &EngineAudio::idlePitch)
            .field("maxPitch", &EngineAudio::maxPitch)
            .field("idleVolume", &EngineAudio::idleVolume)
            .field("fullVolume", &EngineAudio::fullVolume);
    }

private:
    VehicleController* car_ = nullptr;
};

// How far `rpm` is from idle (0) to the limit (1), clamped.
float engineLoad(float rpm, float idleRpm, float maxRpm);

}  // namespace eng
