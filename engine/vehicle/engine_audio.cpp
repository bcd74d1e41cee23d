/*
 * Each LateUpdate turns the car's rpm into a load from 0 to 1 and blends pitch and volume between
 * their idle and top values by it. With the engine stopped, the volume is instead lowered by 0.8
 * per second and the pitch held below idle.
 */
#include "engine/vehicle/engine_audio.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/vehicle/vehicle_controller.h"

namespace eng {

float engineLoad(float rpm, float idleRpm, float maxRpm) {
    // An empty or reversed range counts as idle, which avoids dividing by zero.
    if (maxRpm <= idleRpm) return 0.0f;
    return std::clamp((rpm - idleRpm) / (maxRpm - idleRpm), 0.0f, 1.0f);
}

void EngineAudio::Start() { car_ = gameObject().getComponent<VehicleController>(); }

void EngineAudio::LateUpdate() {
    if (!car_ || !source) return;
    if (!car_->engineRunning()) {
        source->setVolume(std::max(0.0f, source->volume - 0.8f * engine().time().deltaTime));
        source->setPitch(idlePitch * 0.8f);
        return;
    }
    const float t = engineLoad(car_->rpm(), car_->idleRpm, car_->maxRpm);
    source->setPitch(idlePitch + (maxPitch - idlePitch) * t);
    source->setVolume(idleVolume + (fullVolume - idleVolume) * t);
}

}  // namespace eng
