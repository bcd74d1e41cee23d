/*
 * Holds the rig as yaw, pitch and distance around a point. Enabling derives the three from the
 * current placement, Update turns pointer movement into drags, and a drag changes the angles and
 * writes the placement back.
 */
#include "engine/render/orbit_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace eng {

vec2 orbitAngles(vec3 eye, vec3 target) {
    const vec3 d = target - eye;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // Negating d.y makes looking down positive: from (0, 10, -10) to the origin, yaw is 0 and
    // pitch 45.
    return {glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(-d.y, flat))};
}

void OrbitControl::OnEnable() {
    const vec3 eye = transform().position();
    distance_ = std::max(glm::length(target - eye), 0.01f);
    const vec2 a = orbitAngles(eye, target);
    yaw_ = a.x;
    pitch_ = a.y;
    dragging_ = false;
}

void OrbitControl::Update() {
    Input& in = engine().input();
    const vec2 at = in.mousePosition();
    if (in.pointerHeld()) {
        // The first held frame only records the position; otherwise the rig would jump by the
        // distance from the previous drag's end.
        if (dragging_) drag(at - last_);
        dragging_ = true;
        last_ = at;
    } else {
        dragging_ = false;
    }
}

void OrbitControl::drag(vec2 pixels) {
    if (pixels == vec2(0.0f)) return;
    // Dragging right swings the rig to the left round the point, so the model turns with the finger.
    yaw_ += pixels.x * degreesPerPixel;
    pitch_ = std::clamp(pitch_ + pixels.y * degreesPerPixel, minPitch, maxPitch);
    place();
}

void OrbitControl::place() {
    const quat look = eulerDegrees({pitch_, yaw_, 0.0f});
    // The rotated +Z offset is the view direction, so subtracting it puts the rig behind the
    // point, facing it.
    transform().setPositionAndRotation(target - look * vec3(0.0f, 0.0f, distance_), look);
}

}  // namespace eng
