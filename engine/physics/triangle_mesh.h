// Triangles for mesh colliders, and the callback through which a mesh collider without triangles of
// its own asks for those of its object (the renderer's mesh, say), so physics needs no renderer.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class GameObject;

struct TriangleMesh {
    std::vector<vec3> vertices;     // metres in the object's frame, before its scale
    std::vector<uint32_t> indices;  // three per triangle, into `vertices`
};

// Fills `out` with the triangles of `object`; false when it has none.
using MeshProvider = std::function<bool(const GameObject& object, TriangleMesh& out)>;

}  // namespace eng
