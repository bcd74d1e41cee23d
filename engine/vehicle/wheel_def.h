// One wheel of a VehicleController, as the vehicle templates describe it.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

struct WheelDef {
    std::string visual;                 // path of the child object that shows the wheel ("" for none)
    vec3 position{0.0f};                // top of the suspension, metres in the vehicle's frame
    float radius = 0.36f;               // metres
    float suspensionRestLength = 0.3f;  // metres from `position` down to the wheel's centre, unloaded
    float suspensionStiffness = 30.0f;  // spring force per metre of compression, per kilogram of vehicle
    float suspensionDamping = 4.2f;     // damper force per m/s while extending, per kilogram
    float suspensionCompression = 3.0f; // damper force per m/s while compressing, per kilogram
    float frictionSlip = 2.4f;          // grip: the largest tyre force as a multiple of the wheel's load
    bool steer = false;                 // turned by the steering
    bool drive = true;                  // driven by the engine
    bool handbrake = false;             // held by the handbrake

    static void reflect(RecordReflect<WheelDef>& r) {
        r.field("visual", &WheelDef::visual)
            .field("position", &WheelDef::position)
            .field("radius", &WheelDef::radius)
            .field("suspensionRestLength", &WheelDef::suspensionRestLength)
            .field("suspensionStiffness", &WheelDef::suspensionStiffness)
            .field("suspensionDamping", &WheelDef::suspensionDamping)
            .field("suspensionCompression", &WheelDef::suspensionCompression)
            .field("frictionSlip", &WheelDef::frictionSlip)
            .field("steer", &WheelDef::steer)
            .field("drive", &WheelDef::drive)
            .field("handbrake", &WheelDef::handbrake);
    }
};

}  // namespace eng
