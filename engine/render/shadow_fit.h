// Fits the sun's orthographic shadow volume around a focus point, snapped to whole shadow-map
// texels so that shadow edges do not crawl while the camera moves. Used by the GL renderer.
#pragma once

#include <glm/glm.hpp>

namespace eng {

struct ShadowVolume {
    glm::mat4 viewProjection{1.0f};  // world to the shadow map's clip space
    float texelSize = 0.0f;          // metres of ground per shadow-map texel
};

// `sunDirection` points towards the sun; `radius` metres each side of `focus`; everything up to
// `casterDistance` metres sunward of the focus and `radius` beyond it is inside the depth range.
ShadowVolume fitShadowVolume(glm::vec3 sunDirection, glm::vec3 focus, float radius, float casterDistance, int mapSize);

}  // namespace eng
