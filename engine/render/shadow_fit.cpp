#include "engine/render/shadow_fit.h"

#include "engine/render/view_projection.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

ShadowVolume fitShadowVolume(glm::vec3 sunDirection, glm::vec3 focus, float radius, float casterDistance, int mapSize) {
    const float len = glm::length(sunDirection);
    const glm::vec3 toSun = len > 1e-6f ? sunDirection / len : glm::vec3(0, 1, 0);
    radius = std::max(radius, 0.01f);
    mapSize = std::max(mapSize, 1);
    const glm::vec3 up = std::abs(toSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // A rotation only: the volume moves by its bounds, which are snapped in light space below.
    // The sun's view has the camera's handedness, so the renderer's one front-face winding
    // holds in the shadow pass too.
    const glm::mat4 rotation = cameraView(glm::vec3(0.0f), -toSun, up);
    const glm::vec3 f = glm::vec3(rotation * glm::vec4(focus, 1.0f));
    const float texel = 2.0f * radius / float(mapSize);
    const float cx = std::floor(f.x / texel) * texel;
    const float cy = std::floor(f.y / texel) * texel;
    const float depth = f.z;  // the light looks down its +Z axis
    const glm::mat4 projection = glm::orthoLH_NO(cx - radius, cx + radius, cy - radius, cy + radius,
                                                 depth - std::max(casterDistance, 0.0f), depth + radius);
    return {projection * rotation, texel};
}

}  // namespace eng
