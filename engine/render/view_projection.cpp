/*
 * Both matrices come from GLM's left-handed builders, the projection with OpenGL's depth range.
 */
#include "engine/render/view_projection.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace eng {

glm::mat4 cameraView(glm::vec3 eye, glm::vec3 target, glm::vec3 up) { return glm::lookAtLH(eye, target, up); }

glm::mat4 cameraProjection(const CameraParams& camera, float aspect) {
    // Settled first, as the far plane is measured against it: near 0 and far 0 give 0.001 and
    // 0.002.
    const float nearPlane = std::max(camera.nearPlane, 1e-3f);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(camera.fovYDegrees, 1.0f, 179.0f)), std::max(aspect, 1e-3f), nearPlane,
                                 std::max(camera.farPlane, nearPlane * 2.0f));
}

}  // namespace eng
