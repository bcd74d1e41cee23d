/*
 * Blends the rig's present pose with the chosen viewpoint each frame, so the way left shrinks by a
 * share and no start pose is stored.
 */
#include "game/driving/camera_focus_handler.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace game {

// A 0.02 s frame closes 0.06 of the gap; from 1/3 s up the clamp gives 1, so a long frame lands on
// the viewpoint, not past it.
float focusPositionFactor(float dt) { return std::clamp(3.0f * dt, 0.0f, 1.0f); }

float focusRotationFactor(double gameTime) { return static_cast<float>(std::clamp(30.0 * gameTime, 0.0, 1.0)); }

void CameraFocusHandler::ChangeFocus(int index) {
    const Placement& p = eng::at(targertPositions, index, "targertPositions");
    eng::Transform& t = transform();
    const eng::vec3 pos = glm::mix(t.position(), p.position, focusPositionFactor(engine().time().deltaTime));
    const eng::quat rot = glm::normalize(glm::slerp(t.rotation(), p.rotation, focusRotationFactor(engine().time().time)));
    t.setPositionAndRotation(pos, rot);
}

}  // namespace game
