#include "engine/render/particle_system.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace eng {

namespace {
ParticlePreset presetOf(const std::string& name) {
    if (name == "confetti") return ParticlePreset::Confetti;
    if (name == "flames") return ParticlePreset::Flames;
    return ParticlePreset::Sparkle;
}
}  // namespace

void ParticleSystem::Awake() {
    if (preset != "sparkle" && preset != "confetti" && preset != "flames")
        engine().log().error(gameObject().path() + " ParticleSystem: unknown preset '" + preset + "', using sparkle");
    ParticleEffectDef def = particlePreset(presetOf(preset));
    if (rate >= 0.0f) def.rate = rate;
    for (auto& c : def.palette) c *= tint.rgba();
    effect_ = std::make_unique<ParticleEffect>(def);
}

void ParticleSystem::Play() {
    if (!effect_) return;
    effect_->setPosition(transform().position());
    effect_->play();
    if (burst > 0.0f) effect_->emit(static_cast<int>(burst));
}

void ParticleSystem::Stop() {
    if (effect_) effect_->stop();
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    if (effect_) effect_->stop(true);
}

void ParticleSystem::LateUpdate() {
    if (!effect_ || !effect_->alive()) return;
    // Particles are looks only and nothing reads them but the renderer: a headless run that
    // moved them would spend a share of every frame on what no one sees.
    if (const auto* render = engine().find<RenderSystem>(); !render || render->headless()) return;
    effect_->setPosition(transform().position());
    effect_->simulate(engine().time().deltaTime);
}

}  // namespace eng
