// A driver for tests, benchmarks and the level validator: follows the level's track centre line
// at the speeds the path asks for, by pure pursuit, through the vehicle's input override.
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

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

    static void reflect(eng::Reflect<Autopilot>& r) {
        r.field("lookAhead", &Autopilot::lookAhead).field("speedScale", &Autopilot::speedScale).field("maxSteerDegrees", &Autopilot::maxSteerDegrees);
    }

private:
    const TrackPath* path_ = nullptr;
    eng::VehicleController* car_ = nullptr;
    size_t at_ = 0;  // index of the path point last nearest
};

// The steer (-1 left .. 1 right) that turns a car facing `forward` with `right` as its right
// towards `target` from `from`, full lock at `maxDegrees`. Steering right turns towards `right`.
float pursuitSteer(eng::vec3 from, eng::vec3 forward, eng::vec3 right, eng::vec3 target, float maxDegrees);

}  // namespace game
