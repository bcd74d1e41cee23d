// The level's camera button: cycles the drive camera through three third-person presets of
// distance, height and pitch, from preset 1 on the first press. The camera action (key C, the
// controller's Y by default) presses it too. An index outside the presets does nothing.
// On its first frame it hands the level's track centre line to the drive camera, which looks
// along it into the bends ahead.
#pragma once

#include "engine/core/component.h"

namespace eng {
class DriveCamera;
}

namespace game {

struct CameraPreset {
    float distance;  // world units behind the vehicle
    float height;    // world units above it
    float pitch;     // degrees looking down
};

inline constexpr CameraPreset kCameraPresets[3] = {{10.8f, 4.0f, 10.8f}, {13.5f, 6.5f, 18.46f}, {14.7f, 11.1f, 28.8f}};
inline constexpr int kNextPreset[3] = {1, 2, 0};

class CameraHandler : public eng::Component {
public:
    eng::DriveCamera* zephCam = nullptr;
    int index = 1;  // the preset the next press applies

    void Start() override;
    void Update() override;
    void ChangeCamera();

    static void reflect(eng::Reflect<CameraHandler>& r);
};

}  // namespace game
