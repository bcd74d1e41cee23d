// A perspective camera on its object. Objects face +Z, so the camera looks along its object's
// forward axis, with its right (+X) on the right of the screen; the first shown camera is the
// main one, which the RenderSystem draws the frame from.
#pragma once

#include "engine/core/component.h"
#include "engine/render/frame_params.h"

namespace eng {

class Scene;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;     // metres
    float farPlane = 3000.0f;   // metres

    mat4 viewMatrix() const;  // world to camera, from the object's world placement (scale ignored)
    // What the renderer draws the frame with; its projection is cameraProjection(params(), aspect).
    CameraParams params() const;

    // The main camera of `scene`: the first shown one; null when none is shown.
    static Camera* main(const Scene& scene);

    static void reflect(Reflect<Camera>& r) {
        r.field("fieldOfView", &Camera::fieldOfView).field("nearPlane", &Camera::nearPlane).field("farPlane", &Camera::farPlane);
    }
};

}  // namespace eng
