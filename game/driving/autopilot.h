// A driver for tests, benchmarks and the level validator: follows the level's track centre line
// (or a line beside it) at the speeds the path asks for, by pure pursuit, through the vehicle's
// input override.
#pragma once

#include "engine/core/component.h"

namespace eng {
class VehicleController;
}

namespace game {

class TrackPath;

class Autopilot : public eng::Component {
public:
    float lookAhead = 8.0f;      // metres ahead on the path the car aims at
    float speedScale = 1.0f;     // multiplies the path's speeds
    float maxSteerDegrees = 30.0f;
    float lateralOffset = 0.0f;  // metres right of the centre line (negative: left) of the line it follows
    float steadySpeed = 0.0f;    // metres per second held everywhere; 0 takes the path's speeds

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

    static void reflect(eng::Reflect<Autopilot>& r) {
        r.field("lookAhead", &Autopilot::lookAhead)
            .field("speedScale", &Autopilot::speedScale)
            .field("maxSteerDegrees", &Autopilot::maxSteerDegrees)
            .field("lateralOffset", &Autopilot::lateralOffset)
            .field("steadySpeed", &Autopilot::steadySpeed);
    }

private:
    const TrackPath* path_ = nullptr;
    eng::VehicleController* car_ = nullptr;
    size_t at_ = 0;  // index of the path point last nearest
};

// The steer (-1 left .. 1 right) that turns a car facing `forward` with `right` as its right
// towards `target` from `from`, full lock at `maxDegrees`. Steering right turns towards `right`.
float pursuitSteer(eng::vec3 from, eng::vec3 forward, eng::vec3 right, eng::vec3 target, float maxDegrees);

// The horizontal unit vector to the right of travel from `a` to `b` (the world is left-handed:
// +Z ahead has +X on its right); +X when the two points share a column.
eng::vec3 rightOfTravel(eng::vec3 a, eng::vec3 b);

}  // namespace game
