/*
 * Expands particles on the CPU into camera-facing quads of four vertices each, appended to one
 * buffer of limited size. Particles beyond the remaining room are dropped from the end of the
 * span, and the returned count tells the caller how many fitted.
 */
#include "engine/render/particle_batch.h"

#include <algorithm>
#include <cmath>

namespace eng {

ParticleBatch::ParticleBatch(size_t maxQuads) : maxQuads_(maxQuads) { vertices_.reserve(maxQuads * 4); }

size_t ParticleBatch::append(std::span<const Particle> particles, ParticleShape shape, glm::vec3 right, glm::vec3 up) {
    static constexpr glm::vec2 kCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float shapeValue = shape == ParticleShape::Card ? 1.0f : 0.0f;
    const size_t room = maxQuads_ - quadCount();
    const size_t n = std::min(room, particles.size());
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = particles[i];
        const float c = std::cos(p.rotation), s = std::sin(p.rotation);
        const float half = p.size * 0.5f;
        // Cards are half as tall as wide, like paper; dots are square.
        const float aspect = shape == ParticleShape::Card ? 0.5f : 1.0f;
        // Both axes turn together within the plane of right and up. Corners lie at -1 and 1, hence
        // the half size: a card of size 2 is 2 wide and 1 tall.
        const glm::vec3 axisX = (right * c + up * s) * half;
        const glm::vec3 axisY = (up * c - right * s) * (half * aspect);
        uint8_t rgba[4];
        // Clamping first keeps the rounded value within a byte: 1.5 gives 255 and 0.5 gives 128.
        for (int k = 0; k < 4; ++k) rgba[k] = static_cast<uint8_t>(std::lround(std::clamp(p.color[k], 0.0f, 1.0f) * 255.0f));
        for (const glm::vec2& corner : kCorners) {
            ParticleVertex v;
            v.position = p.position + axisX * corner.x + axisY * corner.y;
            v.corner = corner;
            std::copy(rgba, rgba + 4, v.color);
            v.shape = shapeValue;
            vertices_.push_back(v);
        }
    }
    return n;
}

}  // namespace eng
