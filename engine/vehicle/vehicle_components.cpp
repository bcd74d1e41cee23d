/*
 * Adds six vehicle component classes to the registry, each under a name string separate from the
 * C++ type. Renaming a class therefore leaves its registered name alone, and another component
 * needs a line of its own here.
 */
#include "engine/vehicle/vehicle_components.h"

#include "engine/core/reflect.h"
#include "engine/vehicle/drive_button.h"
#include "engine/vehicle/drive_camera.h"
#include "engine/vehicle/drive_controls_layout.h"
#include "engine/vehicle/engine_audio.h"
#include "engine/vehicle/steering_wheel.h"
#include "engine/vehicle/vehicle_controller.h"

namespace eng {

void registerVehicleComponents(ClassRegistry& classes) {
    classes.add<VehicleController>("VehicleController");
    classes.add<DriveCamera>("DriveCamera");
    classes.add<DriveButton>("DriveButton");
    classes.add<DriveControlsLayout>("DriveControlsLayout");
    classes.add<EngineAudio>("EngineAudio");
    classes.add<SteeringWheel>("SteeringWheel");
}

}  // namespace eng
