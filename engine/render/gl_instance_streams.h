// The per-instance model matrices of a frame's instanced draws, in one GL buffer uploaded once a
// frame, and a vertex array per mesh that reads the mesh's vertices together with that buffer.
// Owned by the GL renderer; the matrices sit at attribute locations 4..7, one vec4 column each,
// advancing once per instance.
#pragma once

#include "engine/render/gl_mesh.h"

#include "engine/render/gl_api.h"
#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class GlInstanceStreams {
public:
    static constexpr GLuint kModelLocation = 4;  // first of the four columns

    GlInstanceStreams() { models_.reserve(4096); }  // a busy frame's copies; past that it grows once
    ~GlInstanceStreams() { release(); }
    GlInstanceStreams(const GlInstanceStreams&) = delete;
    GlInstanceStreams& operator=(const GlInstanceStreams&) = delete;

    void clear() { models_.clear(); }
    // Appends one instance; its index in the frame's buffer.
    uint32_t add(const glm::mat4& model) {
        models_.push_back(model);
        return static_cast<uint32_t>(models_.size() - 1);
    }
    const glm::mat4& model(uint32_t index) const { return models_[index]; }
    size_t size() const { return models_.size(); }

    // Sends the frame's matrices to the GPU; call once, after the last add and before any bind.
    void upload();
    // Binds the vertex array of `mesh` with instance 0 reading the matrix at `first`.
    void bind(const GlMesh& mesh, uint32_t first);
    // The mesh is going away: its vertex array here goes with it.
    void forget(const GlMesh& mesh);
    void release();

private:
    std::vector<glm::mat4> models_;
    GLuint buffer_ = 0;
    size_t capacity_ = 0;                          // matrices the buffer holds
    std::unordered_map<GLuint, GLuint> vaos_;      // the mesh's own vertex array -> the instanced one
};

}  // namespace eng
