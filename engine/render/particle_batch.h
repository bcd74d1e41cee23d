// Turns particles into camera-facing quads in one vertex array per blend mode, so that every
// effect of a frame draws in at most two calls. Filled by the renderer on submit.
#pragma once

#include "engine/render/particle_effect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

struct ParticleVertex {
    glm::vec3 position;  // world, metres
    glm::vec2 corner;    // -1..1 across the quad, for the round shape
    uint8_t color[4];    // RGBA 0..255
    float shape;         // 0 soft dot, 1 card (ParticleShape)
};

class ParticleBatch {
public:
    explicit ParticleBatch(size_t maxQuads);

    // Quads spanned by the camera's right and up vectors (world, unit length). Particles beyond
    // the capacity are dropped; the count appended is returned.
    size_t append(std::span<const Particle> particles, ParticleShape shape, glm::vec3 cameraRight, glm::vec3 cameraUp);
    void clear() { vertices_.clear(); }

    std::span<const ParticleVertex> vertices() const { return vertices_; }  // four per quad
    size_t quadCount() const { return vertices_.size() / 4; }
    size_t capacity() const { return maxQuads_; }

private:
    std::vector<ParticleVertex> vertices_;
    size_t maxQuads_;
};

}  // namespace eng
