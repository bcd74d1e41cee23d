// A CPU particle system: sparkle, confetti and flame presets that emit, simulate and are drawn
// by Renderer::submitParticles as camera-facing quads. Owned by its component; no GPU state.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

enum class ParticleBlend { Additive, Alpha };  // additive glows (sparks, fire); alpha covers (paper)
enum class ParticleShape : uint8_t { SoftDot, Card };  // a round fading dot, or a solid rectangle
enum class ParticlePreset { Sparkle, Confetti, Flames };

struct ParticleEffectDef {
    ParticleBlend blend = ParticleBlend::Additive;
    ParticleShape shape = ParticleShape::SoftDot;
    float rate = 40.0f;                   // particles per second while playing
    int maxParticles = 400;               // alive at once; emission beyond is dropped
    float lifetimeMin = 0.6f;             // seconds
    float lifetimeMax = 1.2f;
    float speedMin = 1.0f;                // metres per second at birth
    float speedMax = 3.0f;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // centre of the emission cone
    float spreadDegrees = 180.0f;           // half-angle of the cone; 180 emits in every direction
    float emitRadius = 0.2f;                // metres: births are spread inside this sphere
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // metres per second squared
    float drag = 0.0f;                      // fraction of velocity lost per second, 0..1+
    float sizeStart = 0.2f;                 // metres, quad edge at birth
    float sizeEnd = 0.0f;                   // metres, at death
    std::vector<glm::vec4> palette{{1.0f, 1.0f, 1.0f, 1.0f}};  // birth colour picked per particle
    glm::vec4 endTint{1.0f, 1.0f, 1.0f, 0.0f};  // multiplies the birth colour by the end of life
    float tintFrom = 0.0f;                  // fraction of life where the tint starts to blend in
    float spin = 0.0f;                      // radians per second, the largest random spin
    float flutter = 0.0f;                   // metres per second of sideways wobble (falling paper)
    float twinkle = 0.0f;                   // 0..1, flicker of brightness
    uint32_t seed = 1;                      // equal seeds give equal effects
};

ParticleEffectDef particlePreset(ParticlePreset preset);

struct Particle {
    glm::vec3 position{0.0f};   // world, metres
    glm::vec3 velocity{0.0f};   // metres per second
    glm::vec4 birthColor{1.0f};
    glm::vec4 color{1.0f};      // current, after tint and twinkle
    float size = 0.0f;          // metres, current quad edge
    float age = 0.0f;           // seconds
    float lifetime = 1.0f;      // seconds
    float rotation = 0.0f;      // radians about the view axis
    float spin = 0.0f;          // radians per second
    float phase = 0.0f;         // radians, offsets flutter and twinkle per particle
};

class ParticleEffect {
public:
    // Values out of range are clamped once here (negative rates, lifetimes, sizes; no palette).
    explicit ParticleEffect(const ParticleEffectDef& def = particlePreset(ParticlePreset::Sparkle));

    void setPosition(glm::vec3 worldPosition) { position_ = worldPosition; }  // of the emitter, metres
    glm::vec3 position() const { return position_; }

    void play() { playing_ = true; }
    // Ends emission; live particles finish their lives unless `clear` removes them now.
    void stop(bool clear = false);
    bool playing() const { return playing_; }
    bool alive() const { return playing_ || !particles_.empty(); }

    void emit(int count);       // a burst at the emitter now, playing or not
    void simulate(float dt);    // seconds; ages, moves and retires particles, then emits at the rate

    std::span<const Particle> particles() const { return particles_; }
    const ParticleEffectDef& def() const { return def_; }

private:
    float random();  // 0..1
    void spawn();

    ParticleEffectDef def_;
    std::vector<Particle> particles_;
    glm::vec3 position_{0.0f};
    float emitCarry_ = 0.0f;  // fractional particles owed by the rate
    float time_ = 0.0f;       // seconds simulated
    uint32_t rng_;
    bool playing_ = false;
};

}  // namespace eng
