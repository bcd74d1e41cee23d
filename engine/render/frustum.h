// A view volume as six planes, for culling bounding spheres on the CPU before they reach GL.
// Built per frame by the renderer from the camera's and the sun's view-projection matrices.
#pragma once

#include <glm/glm.hpp>

namespace eng {

class Frustum {
public:
    Frustum() = default;
    // From a GL clip matrix (projection * view): the planes where clip x, y, z = ±w.
    explicit Frustum(const glm::mat4& viewProjection);

    // True unless the sphere lies wholly outside one plane (conservative near the corners).
    bool intersectsSphere(glm::vec3 center, float radius) const;

private:
    glm::vec4 planes_[6]{};  // xyz inward unit normal, w distance: dot(n, p) + w >= 0 inside
};

}  // namespace eng
