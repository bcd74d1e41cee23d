/*
 * Switches the groups of driving controls on and off by polling VehicleControls: Start applies the
 * current state, and Update applies it again only when the type or on-screen flag has changed.
 */
#include "engine/vehicle/drive_controls_layout.h"

#include "engine/core/engine.h"
#include "engine/vehicle/vehicle_controls.h"

namespace eng {

void DriveControlsLayout::OnEnable() { VehicleControls::in(engine()).setDrivingPanelShown(this, true); }

void DriveControlsLayout::OnDisable() { VehicleControls::in(engine()).setDrivingPanelShown(this, false); }

void DriveControlsLayout::Start() {
    const auto& controls = VehicleControls::in(engine());
    apply(controls.controllerType(), controls.showsOnScreenControls());
}

void DriveControlsLayout::Update() {
    const auto& controls = VehicleControls::in(engine());
    const int type = controls.controllerType();
    const bool onScreen = controls.showsOnScreenControls();
    if (type != shown_ || onScreen != onScreen_) apply(type, onScreen);
}

void DriveControlsLayout::apply(int type, bool onScreen) {
    // Update compares against these two, so a group toggled by other code stays that way until the
    // next change.
    shown_ = type;
    onScreen_ = onScreen;
    if (pedals) pedals->setActive(onScreen);
    // On screen with type 1, pedals and tilt are active and the other two inactive; unset groups
    // are skipped.
    if (buttons) buttons->setActive(onScreen && type == VehicleControls::kButtons);
    if (tilt) tilt->setActive(onScreen && type == VehicleControls::kTilt);
    if (steeringWheel) steeringWheel->setActive(onScreen && type == VehicleControls::kSteeringWheel);
}

}  // namespace eng
