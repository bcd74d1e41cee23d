#include "engine/render/gl_instance_streams.h"

#include <algorithm>

namespace eng {

void GlInstanceStreams::upload() {
    if (models_.empty()) return;
    if (!buffer_) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto bytes = GLsizeiptr(models_.size() * sizeof(glm::mat4));
    capacity_ = std::max(capacity_, models_.capacity());
    // A fresh store each frame, so the driver need not wait for last frame's draws to read the old one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * sizeof(glm::mat4)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, models_.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlInstanceStreams::bind(const GlMesh& mesh, uint32_t first) {
    GLuint& vao = vaos_[mesh.vao];
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        setGlMeshVertexAttributes(mesh);
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(kModelLocation + c);
            glVertexAttribDivisor(kModelLocation + c, 1);
        }
    } else {
        glBindVertexArray(vao);
    }
    // GL 3.3 has no base instance: the columns are pointed at the batch's first matrix instead.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t base = size_t(first) * sizeof(glm::mat4);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kModelLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<const void*>(base + c * sizeof(glm::vec4)));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlInstanceStreams::forget(const GlMesh& mesh) {
    if (auto it = vaos_.find(mesh.vao); it != vaos_.end()) {
        glDeleteVertexArrays(1, &it->second);
        vaos_.erase(it);
    }
}

void GlInstanceStreams::release() {
    for (auto& [mesh, vao] : vaos_) glDeleteVertexArrays(1, &vao);
    vaos_.clear();
    if (buffer_) glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
    capacity_ = 0;
}

}  // namespace eng
