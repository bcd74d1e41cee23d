/*
 * Pointer down and drag turn the pointer's x within the widget's box into a steering value on the
 * shared VehicleControls; release and disable write 0 there.
 */
#include "engine/vehicle/steering_wheel.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/vehicle/vehicle_controls.h"

namespace eng {

float wheelSteering(float x, float left, float right) {
    if (right <= left) return 0.0f;
    // x = 150 on a wheel from 100 to 300 gives -0.5.
    return std::clamp((x - left) / (right - left) * 2.0f - 1.0f, -1.0f, 1.0f);
}

void SteeringWheel::steerTo(vec2 at, const UiBox& box) {
    VehicleControls::in(engine()).setSteering(wheelSteering(at.x, box.min.x, box.max.x));
}

void SteeringWheel::pointerRelease(bool) { VehicleControls::in(engine()).setSteering(0.0f); }

void SteeringWheel::OnDisable() {
    // The controls may be absent here, hence the null check.
    if (auto* controls = engine().find<VehicleControls>()) controls->setSteering(0.0f);
    Selectable::OnDisable();
}

}  // namespace eng
