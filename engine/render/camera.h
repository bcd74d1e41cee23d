// A perspective camera on its object. Objects face +Z, so the camera looks along its object's
// forward axis; the first shown camera is the main one.
#pragma once

#include "engine/core/component.h"

namespace eng {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;     // metres
    float farPlane = 3000.0f;   // metres

    mat4 viewMatrix() const;

    static void reflect(Reflect<Camera>& r) {
        r.field("fieldOfView", &Camera::fieldOfView).field("nearPlane", &Camera::nearPlane).field("farPlane", &Camera::farPlane);
    }
};

}  // namespace eng
