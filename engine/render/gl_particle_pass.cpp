/*
 * Gathers a frame's particles into two CPU batches, one additive and one alpha blended, and
 * streams both through one shared vertex buffer. Within a frame the order is clear, setCamera,
 * add, then draw, because add expands particles with whatever camera axes are stored at that
 * moment. GL objects are made by the first draw that has quads, so a pass without particles builds
 * nothing. The warm-up sends invisible quads down the same route.
 */
#include "engine/render/gl_particle_pass.h"

#include "engine/render/gl_shader_sources.h"

#include <cstddef>
#include <vector>

namespace eng {

void GlParticlePass::clear() {
    additive_.clear();
    alpha_.clear();
}

void GlParticlePass::add(const ParticleEffect& effect) {
    ParticleBatch& batch = effect.def().blend == ParticleBlend::Additive ? additive_ : alpha_;
    batch.append(effect.particles(), effect.def().shape, right_, up_);
}

// The program and the buffers are checked separately because dropProgram discards the program
// alone: the next draw rebuilds it and keeps the buffers.
void GlParticlePass::ensureResources(std::string_view fragmentOverride, Log& log) {
    if (!program_.built()) {
        program_.build("particles", kParticleVertex, fragmentOverride.empty() ? kParticleFragment : fragmentOverride, "", log);
        uAdditive_ = program_.uniform("uAdditive");
    }
    if (vao_) return;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kMaxQuadsPerBlend * 4 * sizeof(ParticleVertex)), nullptr, GL_STREAM_DRAW);
    std::vector<uint16_t> indices;
    indices.reserve(kMaxQuadsPerBlend * 6);
    // Each quad is two triangles over four consecutive vertices: quad 2 has b = 8 and gives 8, 9,
    // 10 and 8, 10, 11. The last quad, 15999, ends at vertex 63999, which still fits in 16 bits.
    for (size_t q = 0; q < kMaxQuadsPerBlend; ++q) {
        const auto b = static_cast<uint16_t>(q * 4);
        indices.insert(indices.end(), {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)});
    }
    glGenBuffers(1, &ibo_);
    // The vertex array records this index buffer binding, so it has to be made while vao_ is
    // bound; drawBatch relies on it and binds no index buffer itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(ParticleVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, corner)));
    glEnableVertexAttribArray(2);
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, shape)));
    glBindVertexArray(0);
}

// Both batches reuse vbo_, so each is uploaded right before its own draw call. The caller must
// have the program, the vertex array and blending set up.
int GlParticlePass::drawBatch(const ParticleBatch& batch, bool additive) {
    if (batch.quadCount() == 0) return 0;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Orphaning the buffer lets the driver hand out fresh storage instead of waiting on last frame.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kMaxQuadsPerBlend * 4 * sizeof(ParticleVertex)), nullptr, GL_STREAM_DRAW);
    // The batches are constructed with the same kMaxQuadsPerBlend that sizes the buffer; this
    // upload relies on none holding more.
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(batch.vertices().size_bytes()), batch.vertices().data());
    glUniform1i(uAdditive_, additive ? 1 : 0);
    if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, GLsizei(batch.quadCount() * 6), GL_UNSIGNED_SHORT, nullptr);
    return 1;
}

int GlParticlePass::draw(const glm::mat4& viewProj, glm::vec3 cameraPos, glm::vec3 fogColor, glm::vec2 fogRange,
                         std::string_view fragmentOverride, Log& log) {
    if (quadCount() == 0) return 0;
    ensureResources(fragmentOverride, log);
    glUseProgram(program_.id());
    glUniformMatrix4fv(program_.uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(program_.uniform("uCameraPos"), 1, &cameraPos[0]);
    glUniform3fv(program_.uniform("uFogColor"), 1, &fogColor[0]);
    glUniform2fv(program_.uniform("uFogRange"), 1, &fogRange[0]);
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    // Particles are still tested against the scene's depth, but a near transparent quad must not
    // hide one drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // a spinning card shows both faces
    const int calls = drawBatch(alpha_, false) + drawBatch(additive_, true);
    // Puts back the state the rest of the frame expects: culling and depth writes on, blending
    // off.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

bool GlParticlePass::warmUp(const glm::mat4& viewProj, glm::vec3 cameraPos, glm::vec3 cameraForward, glm::vec3 fogColor,
                            glm::vec2 fogRange, std::string_view fragmentOverride, Log& log) {
    if (quadCount() > 0) return false;
    Particle unseen;
    unseen.position = cameraPos + cameraForward;
    unseen.size = 0.01f;
    unseen.color = glm::vec4(0.0f);  // blended over by zero in both modes: the pixels do not change
    alpha_.append({&unseen, 1}, ParticleShape::SoftDot, right_, up_);
    additive_.append({&unseen, 1}, ParticleShape::SoftDot, right_, up_);
    draw(viewProj, cameraPos, fogColor, fogRange, fragmentOverride, log);
    // Removes the two invisible quads, so quadCount is zero again and they cannot be drawn twice.
    clear();
    return true;
}

// The GL context must still be current, also when the destructor calls this. Zeroed ids make a
// second call harmless and let ensureResources build everything again.
void GlParticlePass::release() {
    program_.release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
}

}  // namespace eng
