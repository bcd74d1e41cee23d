/*
 * Moves a mesh from CPU arrays into GL buffers and frees them again. The separate streams are
 * interleaved into one vertex layout, and the attribute setup is its own function so that another
 * vertex array can read the same buffers.
 */
#include "engine/render/gl_mesh.h"

#include <cstddef>

namespace eng {

namespace {

struct GpuVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv0;
    glm::vec2 uv1;
};

}  // namespace

GlMesh uploadGlMesh(const MeshData& mesh) {
    GlMesh out;
    std::vector<glm::vec3> computed;
    const std::vector<glm::vec3>* normals = &mesh.normals;
    if (mesh.normals.empty()) {
        // computeNormals writes into the mesh it is given, so it runs on a copy. The result moves
        // to `computed`, which outlives this block and keeps `normals` valid.
        MeshData copy = mesh;
        computeNormals(copy);
        computed = std::move(copy.normals);
        normals = &computed;
    }
    std::vector<GpuVertex> vertices(mesh.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        // An absent UV set reads as zero; a present one must have an entry for each position, as
        // must the normals.
        vertices[i] = {mesh.positions[i], (*normals)[i], mesh.uv0.empty() ? glm::vec2(0.0f) : mesh.uv0[i],
                       mesh.uv1.empty() ? glm::vec2(0.0f) : mesh.uv1[i]};
    }
    glGenVertexArrays(1, &out.vao);
    glBindVertexArray(out.vao);
    glGenBuffers(1, &out.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, out.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GpuVertex)), vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &out.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(), GL_STATIC_DRAW);
    setGlMeshVertexAttributes(out);
    glBindVertexArray(0);

    for (size_t s = 0; s < mesh.slotCount(); ++s) out.slots.push_back(mesh.slot(s));
    out.bounds = computeBounds(mesh);
    out.indexCount = static_cast<uint32_t>(mesh.indices.size());
    return out;
}

// The caller binds the destination vertex array first, because the element buffer binding and the
// attribute pointers are recorded in it. Each pointer also captures the array buffer bound at that
// moment, so the vertex buffer must be bound before them.
void setGlMeshVertexAttributes(const GlMesh& mesh) {
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv0)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv1)));
}

void releaseGlMesh(GlMesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
    // Zeroed names make a second release do nothing.
    mesh = GlMesh{};
}

}  // namespace eng
