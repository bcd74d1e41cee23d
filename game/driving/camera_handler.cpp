/*
 * Joins the drive camera to the level: the track line is passed once at the start, and each camera
 * action afterwards applies a stored preset.
 */
#include "game/driving/camera_handler.h"

#include "engine/core/engine.h"
#include "engine/vehicle/drive_camera.h"
#include "game/driving/track_path.h"

namespace game {

void CameraHandler::reflect(eng::Reflect<CameraHandler>& r) {
    r.field("zephCam", &CameraHandler::zephCam).field("index", &CameraHandler::index).method("ChangeCamera", &CameraHandler::ChangeCamera);
}

void CameraHandler::Start() {
    // The level's content is built before any first frame; a scene without a track has no line.
    if (!zephCam) return;
    if (const auto* path = scene().findObjectOfType<TrackPath>()) zephCam->setGuideLine(path->points);
}

void CameraHandler::Update() {
    if (engine().input().actionDown(eng::Action::Camera)) ChangeCamera();
}

// Applies the preset at index, then moves index on: from 1 it sets distance 13.5 and leaves 2,
// then 0, then 1 again. The range test comes first, so a bad index returns before a missing camera
// can throw.
void CameraHandler::ChangeCamera() {
    if (index < 0 || index >= static_cast<int>(std::size(kCameraPresets))) return;
    if (!zephCam) throw eng::ContentError("zephCam is not set");
    const CameraPreset& p = kCameraPresets[index];
    zephCam->setDistance(p.distance);
    zephCam->setHeight(p.height);
    zephCam->setAngle(p.pitch);
    index = kNextPreset[index];
}

}  // namespace game
