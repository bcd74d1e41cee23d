// A particle effect on its object (sparkle, confetti, flames), emitting while it plays and
// simulated in game time where it is drawn (not in a headless run). Hiding the object stops and
// clears it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/particle_effect.h"

namespace eng {

class ParticleSystem : public Component {
public:
    std::string preset = "sparkle";  // "sparkle", "confetti" or "flames"
    bool playOnEnable = true;
    float rate = -1.0f;              // particles per second, up to kMaxRate; below 0 keeps the preset's
    float burst = 0.0f;              // particles emitted at once on Play, 0 to kMaxBurst
    Color tint{1, 1, 1, 1};          // multiplies the preset's palette

    static constexpr double kMaxRate = 10000.0, kMaxBurst = 10000.0;

    void Play();
    void Stop();
    bool playing() const { return effect_ && effect_->playing(); }
    const ParticleEffect* effect() const { return effect_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void reflect(Reflect<ParticleSystem>& r) {
        r.field("preset", &ParticleSystem::preset)
            .field("playOnEnable", &ParticleSystem::playOnEnable)
            .field("rate", &ParticleSystem::rate, -1.0, kMaxRate)
            .field("burst", &ParticleSystem::burst, 0.0, kMaxBurst)
            .field("tint", &ParticleSystem::tint)
            .method("Play", &ParticleSystem::Play)
            .method("Stop", &ParticleSystem::Stop);
    }

private:
    std::unique_ptr<ParticleEffect> effect_;
};

}  // namespace eng
