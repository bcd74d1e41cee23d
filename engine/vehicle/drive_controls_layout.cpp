/*
 * Start shows the current type unconditionally; Update acts only when the type differs from
 * `shown_`, so the objects are not switched every frame. A type that matches none of the three
 * hides them all.
 */
#include "engine/vehicle/drive_controls_layout.h"

#include "engine/core/engine.h"
#include "engine/vehicle/vehicle_controls.h"

namespace eng {

void DriveControlsLayout::Start() { apply(VehicleControls::in(engine()).controllerType()); }

void DriveControlsLayout::Update() {
    const int type = VehicleControls::in(engine()).controllerType();
    if (type != shown_) apply(type);
}

void DriveControlsLayout::apply(int type) {
    shown_ = type;
    if (buttons) buttons->setActive(type == VehicleControls::kButtons);
    if (tilt) tilt->setActive(type == VehicleControls::kTilt);
    if (steeringWheel) steeringWheel->setActive(type == VehicleControls::kSteeringWheel);
}

}  // namespace eng
