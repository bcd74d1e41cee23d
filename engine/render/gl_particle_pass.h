// Draws the frame's particles: one vertex stream per blend mode, rebuilt each frame on the CPU,
// at most one GL draw call each. Owned by the GL renderer.
#pragma once

#include "engine/core/log.h"
#include "engine/render/gl_shader_program.h"
#include "engine/render/particle_batch.h"

#include "engine/render/gl_api.h"
#include <glm/glm.hpp>

namespace eng {

class GlParticlePass {
public:
    static constexpr size_t kMaxQuadsPerBlend = 16000;  // four vertices each stay within 16-bit indices

    GlParticlePass() = default;
    ~GlParticlePass() { release(); }
    GlParticlePass(const GlParticlePass&) = delete;
    GlParticlePass& operator=(const GlParticlePass&) = delete;

    void setCamera(glm::vec3 right, glm::vec3 up) { right_ = right, up_ = up; }
    void clear();
    void add(const ParticleEffect& effect);
    size_t quadCount() const { return additive_.quadCount() + alpha_.quadCount(); }

    // Needs the scene's depth buffer bound; writes no depth. Returns the GL draw calls made.
    int draw(const glm::mat4& viewProj, glm::vec3 cameraPos, glm::vec3 fogColor, glm::vec2 fogRange,
             std::string_view fragmentOverride, Log& log);
    // Draws one fully transparent quad in each blend mode before `cameraPos`, in the state of a
    // real frame: the program and the driver's per-state variants are made now, on a frame the
    // caller picks, not on the first frame an effect shows. Does nothing when quads are queued
    // (they will do the same); true when it drew.
    bool warmUp(const glm::mat4& viewProj, glm::vec3 cameraPos, glm::vec3 cameraForward, glm::vec3 fogColor, glm::vec2 fogRange,
                std::string_view fragmentOverride, Log& log);
    void release();
    void dropProgram() { program_.release(); }

private:
    void ensureResources(std::string_view fragmentOverride, Log& log);
    int drawBatch(const ParticleBatch& batch, bool additive);

    ParticleBatch additive_{kMaxQuadsPerBlend};
    ParticleBatch alpha_{kMaxQuadsPerBlend};
    GlShaderProgram program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint uAdditive_ = -1;
    glm::vec3 right_{1, 0, 0}, up_{0, 1, 0};
};

}  // namespace eng
