// Turns its object to face a camera (its forward axis at the camera, world up as up): once on the
// first frame, or every frame.
#pragma once

#include "engine/core/component.h"

namespace eng {
class Camera;
}

namespace game {

class LookAtCamera : public eng::Component {
public:
    eng::Camera* lookAtCamera = nullptr;  // when empty, the scene's main camera on the first frame
    bool lookOnlyOnce = false;

    void Start() override;
    void Update() override;
    void LookCam();

    static void reflect(eng::Reflect<LookAtCamera>& r);
};

}  // namespace game
