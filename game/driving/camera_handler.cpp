#include "game/driving/camera_handler.h"

#include "engine/core/engine.h"
#include "engine/vehicle/drive_camera.h"

namespace game {

void CameraHandler::reflect(eng::Reflect<CameraHandler>& r) {
    r.field("zephCam", &CameraHandler::zephCam).field("index", &CameraHandler::index).method("ChangeCamera", &CameraHandler::ChangeCamera);
}

void CameraHandler::ChangeCamera() {
    if (!zephCam) throw eng::ContentError("zephCam is not set");
    const CameraPreset& p = eng::at(kCameraPresets, index, "camera presets");
    zephCam->setDistance(p.distance);
    zephCam->setHeight(p.height);
    zephCam->setAngle(p.pitch);
    index = (index + 1) % 3;
}

}  // namespace game
