// The camera's view and projection for the engine's left-handed world (+X right, +Y up, +Z
// forward): the camera looks down its own +Z axis, +X is drawn on the right of the screen and +Y
// at the top. The Camera component, the sun's shadow view, the renderer and every test or bench
// that places a camera build their matrices here, so the handedness is decided in one place.
#pragma once

#include "engine/render/frame_params.h"

#include <glm/glm.hpp>

namespace eng {

// World to camera for an eye at `eye` looking at `target`, `up` roughly up (not along the view).
glm::mat4 cameraView(glm::vec3 eye, glm::vec3 target, glm::vec3 up);

// Camera to GL clip space (depth -1..1) for a viewport `aspect` (width / height) wide. Out-of-range
// settings are clamped here rather than refused: the field of view to 1..179 degrees, the near
// plane to at least a millimetre and the far plane to at least twice the near one.
glm::mat4 cameraProjection(const CameraParams& camera, float aspect);

}  // namespace eng
