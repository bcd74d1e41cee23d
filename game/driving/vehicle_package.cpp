/*
 * Forwards the game's vehicle requests to engine objects that are looked up afresh on each call,
 * so no pointer is kept across scene loads. A missing drive camera is an error when the mode is
 * set, but is passed over when the camera is placed.
 */
#include "game/driving/vehicle_package.h"

#include "engine/core/engine.h"
#include "engine/vehicle/drive_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_controls.h"

namespace game {

void setControllerType(eng::Engine& engine, int type) {
    if (type < 0 || type > 2) return;
    eng::VehicleControls::in(engine).setControllerType(type);
}

int controllerType(eng::Engine& engine) { return eng::VehicleControls::in(engine).controllerType(); }

void setCameraMode(eng::Engine& engine, int mode) {
    eng::GameObject& rig = engine.scene().require("ZephCamera");
    auto* camera = rig.getComponent<eng::DriveCamera>();
    // Stops on scene content without this component, before the null pointer would be used below.
    if (!camera) throw eng::ContentError("ZephCamera carries no drive camera");
    camera->setCameraMode(mode);
}

void placeDriveCameraBehind(eng::Engine& engine) {
    // Found by kind: while the car rides a hurdle the rig is that hurdle's child.
    if (auto* camera = engine.scene().findObjectOfType<eng::DriveCamera>()) camera->placeBehind();
}

void stopVehicleEngine(eng::Engine& engine) { engine.scene().requireObjectOfType<eng::VehicleController>().stopEngine(); }

}  // namespace game
