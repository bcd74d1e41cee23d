// A mesh in GPU memory (vertex array, interleaved vertex buffer, index buffer) with the slots and
// bounds the renderer draws and culls by. Held in the GL renderer's mesh pool.
#pragma once

#include "engine/render/mesh_data.h"

#include "engine/render/gl_api.h"

#include <vector>

namespace eng {

struct GlMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    std::vector<Submesh> slots;  // at least one
    MeshBounds bounds;           // mesh space, metres
    uint32_t indexCount = 0;
};

// `mesh` must pass validateMeshData. Missing normals are computed, missing uv streams are zero.
GlMesh uploadGlMesh(const MeshData& mesh);
void releaseGlMesh(GlMesh& mesh);
// Points attributes 0..3 of the bound vertex array at the mesh's vertex buffer and binds its index
// buffer to it: another vertex array (an instanced one) reads the same vertices.
void setGlMeshVertexAttributes(const GlMesh& mesh);

}  // namespace eng
