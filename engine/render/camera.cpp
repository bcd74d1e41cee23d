#include "engine/render/camera.h"

#include "engine/core/game_object.h"

namespace eng {

mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const vec3 p = t.position();
    return glm::lookAt(p, p + t.forward(), t.up());
}

}  // namespace eng
