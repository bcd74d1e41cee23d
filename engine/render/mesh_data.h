// Mesh data on the CPU: the vertex streams, triangles and material slots that a Renderer uploads.
// Plain values built by procedural_mesh.h, loaders or the caller; they hold no GPU resource.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

// One material slot: a range of the index list drawn with one material.
struct Submesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct MeshData {
    std::string name;                // names the mesh in error lines only
    std::vector<glm::vec3> positions;  // metres, mesh space
    std::vector<glm::vec3> normals;    // unit length, one per position (empty: computed on upload)
    std::vector<glm::vec2> uv0;        // primary texture coordinates, one per position or empty
    std::vector<glm::vec2> uv1;        // secondary (lightmap) coordinates in 0..1, or empty
    std::vector<uint32_t> indices;     // triangle list, counter-clockwise front faces
    std::vector<Submesh> submeshes;    // material slots; empty means one slot over every index

    size_t slotCount() const { return submeshes.empty() ? 1 : submeshes.size(); }
    Submesh slot(size_t i) const {
        return submeshes.empty() ? Submesh{0, static_cast<uint32_t>(indices.size())} : submeshes[i];
    }
};

struct MeshBounds {
    glm::vec3 min{0.0f};  // metres, mesh space
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    float radius() const { return glm::length(max - min) * 0.5f; }  // of the enclosing sphere
};

// A mesh placed by a transform, for merging static geometry into one draw.
struct MeshInstance {
    const MeshData* mesh = nullptr;
    glm::mat4 transform{1.0f};
};

// Empty when `mesh` can be uploaded; otherwise what is wrong with it, for one error line.
std::string validateMeshData(const MeshData& mesh);

MeshBounds computeBounds(const MeshData& mesh);

// Area-weighted smooth normals from the triangles; replaces any normals present.
void computeNormals(MeshData& mesh);

// One mesh holding every instance, transformed; slot k of the result gathers slot k of each
// part, so parts that share material slots still draw with one call per slot. Parts without a
// uv stream get zeros for it.
MeshData mergeMeshes(std::span<const MeshInstance> parts);

}  // namespace eng
