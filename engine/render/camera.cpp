/*
 * Turns the camera object's transform into the view the frame is drawn with.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/view_projection.h"

namespace eng {

mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const vec3 p = t.position();
    // The second argument is a point to look at, hence position plus forward.
    return cameraView(p, p + t.forward(), t.up());
}

CameraParams Camera::params() const { return {viewMatrix(), fieldOfView, nearPlane, farPlane}; }

Camera* Camera::main(const Scene& scene) { return scene.findObjectOfType<Camera>(); }

}  // namespace eng
