#include "game/driving/camera_rules.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace game {

eng::quat lookRotation(eng::vec3 from, eng::vec3 to) {
    const eng::vec3 d = to - from;
    const float len = glm::length(d);
    if (len < 1e-5f) return eng::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const eng::vec3 dir = d / len;
    // Straight up or down world up is no guide: keep +z as the up of the view instead.
    const eng::vec3 up = std::abs(dir.y) > 0.9999f ? eng::vec3(0, 0, 1) : eng::vec3(0, 1, 0);
    return glm::normalize(glm::quatLookAtLH(dir, up));
}

eng::vec3 orbitPoint(eng::vec3 point, eng::vec3 centre, eng::vec3 axis, float degrees) {
    if (glm::length(axis) < 1e-6f) return point;
    return centre + glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * (point - centre);
}

}  // namespace game
