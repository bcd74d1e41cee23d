// A free orbit of a camera rig around a point: dragging with the mouse or a finger turns the rig
// about `target`, keeping its distance, and the rig keeps facing the point. Drags that begin on a
// widget never reach it (the UI takes those presses). Switched on and off by its owner with
// setEnabled; on becoming enabled it takes the rig's placement as it finds it, so the view does not
// jump after something else moved the rig.
#pragma once

#include "engine/core/component.h"

namespace eng {

class OrbitControl : public Component {
public:
    vec3 target{0.0f};             // world point the rig turns about (metres)
    float degreesPerPixel = 0.25f; // turn per pixel of drag
    float minPitch = -5.0f;        // degrees, looking up at most this far
    float maxPitch = 60.0f;        // degrees, looking down at most this far

    void OnEnable() override;
    void Update() override;

    float yaw() const { return yaw_; }      // degrees about +Y, 0 looking along +Z
    float pitch() const { return pitch_; }  // degrees, positive looking down
    // Turns the rig by a drag of `pixels` (x right, y down, screen pixels).
    void drag(vec2 pixels);

    static void reflect(Reflect<OrbitControl>& r) {
        r.field("target", &OrbitControl::target)
            .field("degreesPerPixel", &OrbitControl::degreesPerPixel)
            .field("minPitch", &OrbitControl::minPitch)
            .field("maxPitch", &OrbitControl::maxPitch);
    }

private:
    void place();
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float distance_ = 1.0f;
    bool dragging_ = false;
    vec2 last_{0.0f};
};

// The yaw and pitch (degrees) of a view from `eye` to `target`, as OrbitControl measures them.
vec2 orbitAngles(vec3 eye, vec3 target);

}  // namespace eng
