// Registers the vehicle package's component classes with the class table: VehicleController,
// DriveCamera, DriveButton, DriveControlsLayout.
#pragma once

namespace eng {

class ClassRegistry;

void registerVehicleComponents(ClassRegistry& classes);

}  // namespace eng
