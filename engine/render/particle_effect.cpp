/*
 * Runs a capped pool of particles from a definition that is clamped once on construction, so that
 * the per-frame code can divide and index without checks. A burst through emit and the steady rate
 * in simulate both end in spawn, which enforces the cap. All randomness comes from one seeded
 * generator, so the number and order of draws decide what a seed yields. Particles age and move
 * only in simulate, so a stopped effect still needs calls to it until the last one dies, unless
 * stop clears them.
 */
#include "engine/render/particle_effect.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

// Fields a case does not set keep the struct's defaults: Sparkle and Flames stay additive soft
// dots, and Sparkle keeps the 180 degree spread and the shrink to size 0.
ParticleEffectDef particlePreset(ParticlePreset preset) {
    ParticleEffectDef d;
    switch (preset) {
        case ParticlePreset::Sparkle:
            d.rate = 60.0f;
            d.lifetimeMin = 0.4f;
            d.lifetimeMax = 0.9f;
            d.speedMin = 1.5f;
            d.speedMax = 4.0f;
            d.gravity = {0.0f, -2.0f, 0.0f};
            d.drag = 1.5f;
            d.sizeStart = 0.3f;
            d.palette = {{1.0f, 0.88f, 0.45f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.6f, 0.9f, 1.0f, 1.0f}};
            d.twinkle = 0.6f;
            break;
        case ParticlePreset::Confetti:
            d.blend = ParticleBlend::Alpha;
            d.shape = ParticleShape::Card;
            d.rate = 80.0f;
            d.maxParticles = 600;
            d.lifetimeMin = 2.5f;
            d.lifetimeMax = 4.0f;
            d.speedMin = 5.0f;
            d.speedMax = 9.0f;
            d.spreadDegrees = 35.0f;
            d.gravity = {0.0f, -5.0f, 0.0f};  // paper: the drag below holds it near its terminal speed
            // Falling speed settles near gravity over drag: 5 / 1.2 is about 4.2 metres per
            // second.
            d.drag = 1.2f;
            d.sizeStart = d.sizeEnd = 0.2f;
            d.palette = {{0.95f, 0.2f, 0.25f, 1.0f}, {1.0f, 0.85f, 0.1f, 1.0f}, {0.2f, 0.8f, 0.35f, 1.0f},
                         {0.2f, 0.5f, 1.0f, 1.0f},   {1.0f, 0.45f, 0.8f, 1.0f}, {1.0f, 0.55f, 0.1f, 1.0f}};
            // The default end tint lowers only alpha, so a card stays opaque for 80% of its life
            // and fades out over the rest.
            d.tintFrom = 0.8f;
            d.spin = 8.0f;
            d.flutter = 1.2f;
            break;
        case ParticlePreset::Flames:
            d.rate = 90.0f;
            d.lifetimeMin = 0.35f;
            d.lifetimeMax = 0.7f;
            d.speedMin = 1.0f;
            d.speedMax = 2.5f;
            d.spreadDegrees = 15.0f;
            d.emitRadius = 0.15f;
            d.gravity = {0.0f, 3.0f, 0.0f};  // hot gas rises
            d.drag = 0.5f;
            d.sizeStart = 0.55f;
            d.sizeEnd = 0.1f;
            d.palette = {{1.0f, 0.85f, 0.4f, 1.0f}, {1.0f, 0.7f, 0.25f, 1.0f}};
            d.endTint = {0.9f, 0.15f, 0.02f, 0.0f};
            d.twinkle = 0.2f;
            break;
    }
    return d;
}

ParticleEffect::ParticleEffect(const ParticleEffectDef& def) : def_(def), rng_(def.seed * 2654435761u + 12345u) {
    def_.rate = std::clamp(def_.rate, 0.0f, 1e5f);  // above it a frame's share would not fit an int
    def_.maxParticles = std::clamp(def_.maxParticles, 0, 100000);
    // The floor is above zero because simulate divides age by lifetime.
    def_.lifetimeMin = std::max(def_.lifetimeMin, 0.01f);
    def_.lifetimeMax = std::max(def_.lifetimeMax, def_.lifetimeMin);
    def_.speedMin = std::max(def_.speedMin, 0.0f);
    def_.speedMax = std::max(def_.speedMax, def_.speedMin);
    def_.spreadDegrees = std::clamp(def_.spreadDegrees, 0.0f, 180.0f);
    def_.emitRadius = std::max(def_.emitRadius, 0.0f);
    def_.drag = std::max(def_.drag, 0.0f);
    def_.sizeStart = std::max(def_.sizeStart, 0.0f);
    def_.sizeEnd = std::max(def_.sizeEnd, 0.0f);
    // Kept below 1 because simulate divides by 1 - tintFrom.
    def_.tintFrom = std::clamp(def_.tintFrom, 0.0f, 0.999f);
    def_.twinkle = std::clamp(def_.twinkle, 0.0f, 1.0f);
    // spawn uses size() - 1 as the last index, which would wrap on an empty palette.
    if (def_.palette.empty()) def_.palette.push_back(glm::vec4(1.0f));
    if (glm::length(def_.direction) < 1e-6f) def_.direction = {0.0f, 1.0f, 0.0f};
    def_.direction = glm::normalize(def_.direction);
    particles_.reserve(def_.maxParticles);  // simulate and emit never allocate
}

void ParticleEffect::stop(bool clear) {
    playing_ = false;
    // Drops the owed fraction, so the next play counts from zero.
    emitCarry_ = 0.0f;
    if (clear) particles_.clear();
}

// Takes the top 24 bits, as many as a float holds exactly, so the result can be 0 but never 1.
float ParticleEffect::random() {
    rng_ = rng_ * 1664525u + 1013904223u;
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleEffect::spawn() {
    // Returns before any draw, so a dropped birth leaves the random sequence untouched.
    if (particles_.size() >= size_t(def_.maxParticles)) return;
    // Uniform over the spherical cap around the direction, so that wide cones do not bunch at the rim.
    const float cosSpread = std::cos(glm::radians(def_.spreadDegrees));
    // A spread of 180 degrees has cosine -1, so cosT covers the whole sphere; 35 degrees keeps it
    // between about 0.82 and 1.
    const float cosT = 1.0f - random() * (1.0f - cosSpread);
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = random() * glm::two_pi<float>();
    const glm::vec3 axis = def_.direction;
    // The helper axis changes for a near-vertical direction, since the cross product of parallel
    // vectors is zero and cannot be normalized.
    const glm::vec3 side = glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    const glm::vec3 other = glm::cross(axis, side);
    const glm::vec3 dir = axis * cosT + (side * std::cos(phi) + other * std::sin(phi)) * sinT;

    glm::vec3 offset;
    // Redraws until the point falls inside the unit sphere, which spreads births evenly through
    // its volume; about half the tries succeed.
    do offset = glm::vec3(random(), random(), random()) * 2.0f - 1.0f;
    while (glm::dot(offset, offset) > 1.0f);

    Particle p;
    p.position = position_ + offset * def_.emitRadius;
    p.velocity = dir * (def_.speedMin + (def_.speedMax - def_.speedMin) * random());
    p.lifetime = def_.lifetimeMin + (def_.lifetimeMax - def_.lifetimeMin) * random();
    p.birthColor = def_.palette[std::min(size_t(random() * def_.palette.size()), def_.palette.size() - 1)];
    p.color = p.birthColor;
    p.size = def_.sizeStart;
    p.rotation = random() * glm::two_pi<float>();
    p.spin = (random() * 2.0f - 1.0f) * def_.spin;
    p.phase = random() * glm::two_pi<float>();
    particles_.push_back(p);
}

void ParticleEffect::emit(int count) {
    count = std::min(count, def_.maxParticles);  // spawn drops the rest anyway
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleEffect::simulate(float dt) {
    // The negated test also rejects NaN, which dt <= 0 would let through.
    if (!(dt > 0.0f)) return;
    time_ += dt;
    // The floor stops a long step from reversing the velocity: drag 1.5 with dt 1 would give -0.5.
    const float damping = std::max(0.0f, 1.0f - def_.drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();  // order does not matter to drawing: swap and pop
            particles_.pop_back();
            // i stays put, so the particle moved into this slot is still handled in this step.
            continue;
        }
        p.velocity = (p.velocity + def_.gravity * dt) * damping;
        // The wobble shifts the position only; added to the velocity, it would build up from step
        // to step.
        glm::vec3 wobble(0.0f);
        if (def_.flutter > 0.0f)
            wobble = glm::vec3(std::sin(time_ * 4.0f + p.phase), 0.0f, std::cos(time_ * 3.0f + p.phase)) * def_.flutter;
        p.position += (p.velocity + wobble) * dt;
        p.rotation += p.spin * dt;
        const float life = p.age / p.lifetime;
        p.size = def_.sizeStart + (def_.sizeEnd - def_.sizeStart) * life;
        const float k = std::clamp((life - def_.tintFrom) / (1.0f - def_.tintFrom), 0.0f, 1.0f);
        // Starts from the birth colour each time, as tinting the current colour would compound.
        // With tintFrom 0.8, life 0.9 gives k = 0.5.
        p.color = p.birthColor * glm::mix(glm::vec4(1.0f), def_.endTint, k);
        if (def_.twinkle > 0.0f) {
            // Ranges from 1 - twinkle to 1, so 0.6 dims to 0.4 at the lowest. Alpha is left out,
            // so the fade stays smooth.
            const float flicker = 1.0f - def_.twinkle * 0.5f * (1.0f + std::sin(time_ * 25.0f + p.phase * 3.0f));
            p.color = glm::vec4(glm::vec3(p.color) * flicker, p.color.a);
        }
        ++i;
    }
    if (playing_) {
        // At rate 90 and 60 steps a second each step owes 1.5: the first emits 1 and carries 0.5,
        // the second emits 2. Births come after the loop, so new particles are first seen at age
        // 0.
        emitCarry_ += def_.rate * dt;
        const int n = int(emitCarry_);
        emitCarry_ -= float(n);
        emit(n);
    }
}

}  // namespace eng
