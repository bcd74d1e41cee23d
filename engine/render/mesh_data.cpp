/*
 * Checks, measures and combines CPU meshes before they are uploaded. The functions share no state
 * and work only on the vertex and index lists passed in. Validation reports the first problem it
 * finds as a phrase to follow the mesh's name. Merging reads submeshes through slot() and
 * slotCount(), so a mesh without a submesh list takes part as a single slot.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::string validateMeshData(const MeshData& mesh) {
    const size_t n = mesh.positions.size();
    if (n == 0) return "has no vertices";
    if (!mesh.normals.empty() && mesh.normals.size() != n) return "has a normal count unlike its vertex count";
    if (!mesh.uv0.empty() && mesh.uv0.size() != n) return "has a uv0 count unlike its vertex count";
    if (!mesh.uv1.empty() && mesh.uv1.size() != n) return "has a uv1 count unlike its vertex count";
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) return "has an index count that is not a whole number of triangles";
    for (uint32_t i : mesh.indices)
        if (i >= n) return "has an index beyond its " + std::to_string(n) + " vertices";
    for (const glm::vec3& p : mesh.positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "has a non-finite position";
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const Submesh& sm = mesh.submeshes[s];
        // The sum is made in 64 bits because in 32 it could wrap and pass: 4294967295 + 3 would
        // become 2.
        if (sm.firstIndex % 3 != 0 || sm.indexCount % 3 != 0 ||
            uint64_t(sm.firstIndex) + sm.indexCount > mesh.indices.size())
            return "has submesh " + std::to_string(s) + " outside its index list";
    }
    return {};
}

MeshBounds computeBounds(const MeshData& mesh) {
    if (mesh.positions.empty()) return {};
    // Starting from the first vertex rather than from zero keeps the origin out of the box of a
    // mesh that lies away from it.
    MeshBounds b{mesh.positions[0], mesh.positions[0]};
    for (const glm::vec3& p : mesh.positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

void computeNormals(MeshData& mesh) {
    mesh.normals.assign(mesh.positions.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Triangles naming a missing vertex are passed over, so this can run on a mesh that has
        // not been validated.
        if (a >= mesh.positions.size() || b >= mesh.positions.size() || c >= mesh.positions.size()) continue;
        // The unnormalised cross product weights each face by its area.
        const glm::vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        mesh.normals[a] += n;
        mesh.normals[b] += n;
        mesh.normals[c] += n;
    }
    for (glm::vec3& n : mesh.normals) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose faces have no area or cancel out, has a sum
        // near zero; it gets straight up instead of a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

MeshData mergeMeshes(std::span<const MeshInstance> parts) {
    MeshData out;
    size_t slots = 0, vertices = 0, indices = 0;
    for (const MeshInstance& p : parts) {
        if (!p.mesh) continue;
        // The result has as many slots as the part with the most; parts with fewer add nothing to
        // the later ones.
        slots = std::max(slots, p.mesh->slotCount());
        vertices += p.mesh->positions.size();
        indices += p.mesh->indices.size();
    }
    out.positions.reserve(vertices);
    out.normals.reserve(vertices);
    out.uv0.reserve(vertices);
    out.uv1.reserve(vertices);
    out.indices.reserve(indices);

    std::vector<uint32_t> baseVertex;
    baseVertex.reserve(parts.size());
    for (const MeshInstance& p : parts) {
        // Pushed before the null test so that baseVertex stays parallel to parts; the index loop
        // below looks it up by part number.
        baseVertex.push_back(static_cast<uint32_t>(out.positions.size()));
        if (!p.mesh) continue;
        const MeshData& m = *p.mesh;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
        // With a scale of 2 along x, the direction (1, 1, 0) becomes (0.5, 1, 0) and is then
        // brought back to unit length.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(p.transform)));
        for (size_t v = 0; v < m.positions.size(); ++v) {
            out.positions.push_back(glm::vec3(p.transform * glm::vec4(m.positions[v], 1.0f)));
            const glm::vec3 n = v < m.normals.size() ? normalMat * m.normals[v] : glm::vec3(0, 1, 0);
            const float len = glm::length(n);
            out.normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
            out.uv0.push_back(v < m.uv0.size() ? m.uv0[v] : glm::vec2(0.0f));
            out.uv1.push_back(v < m.uv1.size() ? m.uv1[v] : glm::vec2(0.0f));
        }
    }
    // Slots form the outer loop so that each one's indices end up contiguous. Two parts with 6 and
    // 3 indices in slot 0 give the range 0 to 8, and slot 1 starts at 9.
    for (size_t slot = 0; slot < slots; ++slot) {
        Submesh sm{static_cast<uint32_t>(out.indices.size()), 0};
        for (size_t i = 0; i < parts.size(); ++i) {
            const MeshData* m = parts[i].mesh;
            if (!m || slot >= m->slotCount()) continue;
            const Submesh src = m->slot(slot);
            // The second condition cuts a submesh that runs past its part's index list, which
            // matters because parts are not validated here.
            for (uint32_t k = 0; k < src.indexCount && src.firstIndex + k < m->indices.size(); ++k)
                out.indices.push_back(baseVertex[i] + m->indices[src.firstIndex + k]);
        }
        sm.indexCount = static_cast<uint32_t>(out.indices.size()) - sm.firstIndex;
        out.submeshes.push_back(sm);
    }
    return out;
}

}  // namespace eng
