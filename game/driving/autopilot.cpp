#include "game/driving/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/track_path.h"

namespace game {

float pursuitSteer(eng::vec3 from, eng::vec3 forward, eng::vec3 right, eng::vec3 target, float maxDegrees) {
    eng::vec3 to = target - from;
    to.y = 0.0f;
    forward.y = 0.0f;
    right.y = 0.0f;
    if (glm::length(to) < 1e-3f || glm::length(forward) < 1e-3f) return 0.0f;
    to = glm::normalize(to);
    const float ahead = glm::dot(to, glm::normalize(forward));
    const float side = glm::dot(to, glm::normalize(right));
    const float degrees = glm::degrees(std::atan2(side, ahead));
    return std::clamp(degrees / maxDegrees, -1.0f, 1.0f);
}

eng::vec3 rightOfTravel(eng::vec3 a, eng::vec3 b) {
    const eng::vec3 ahead(b.x - a.x, 0.0f, b.z - a.z);
    if (glm::length(ahead) < 1e-4f) return {1.0f, 0.0f, 0.0f};
    return glm::normalize(eng::vec3(ahead.z, 0.0f, -ahead.x));
}

void Autopilot::Start() {
    path_ = scene().findObjectOfType<TrackPath>();
    car_ = gameObject().getComponent<eng::VehicleController>();
    if (!path_ || path_->points.empty()) throw eng::ContentError("the level has no track path to follow");
    if (!car_) throw eng::ContentError("the autopilot's object carries no vehicle controller");
}

void Autopilot::FixedUpdate() {
    if (!path_ || !car_) return;
    const auto& pts = path_->points;
    const eng::Transform& t = transform();
    const eng::vec3 p = t.position();
    at_ = path_->nearest(p, at_ > 3 ? at_ - 3 : 0);
    if (glm::distance(p, pts[at_]) > 20.0f) at_ = path_->nearest(p, 0, pts.size());  // respawned elsewhere
    size_t aim = at_;
    float run = 0.0f;
    while (aim + 1 < pts.size() && run < lookAhead) {
        run += glm::distance(pts[aim], pts[aim + 1]);
        ++aim;
    }
    const float pathSpeed = steadySpeed > 0.0f ? steadySpeed : aim < path_->speeds.size() ? path_->speeds[aim] : 15.0f;
    const float wanted = pathSpeed * speedScale;
    const float speed = car_->forwardSpeedKmh() / 3.6f;
    eng::DriveInput in;
    if (at_ + 2 >= pts.size()) {
        // The path has run out (past the finish): straight on and brake to a stop.
        in.throttle = speed > 0.5f ? -1.0f : 0.0f;
        car_->setInputOverride(in);
        return;
    }
    eng::vec3 target = pts[aim];
    if (lateralOffset != 0.0f) {
        const size_t from = aim > 0 ? aim - 1 : 0;  // the path has at least three points here
        target += rightOfTravel(pts[from], pts[from + 1]) * lateralOffset;
    }
    in.steer = pursuitSteer(p, t.forward(), t.right(), target, maxSteerDegrees);
    in.throttle = std::clamp((wanted - speed) * 0.35f, -1.0f, 1.0f);
    car_->setInputOverride(in);
}

void Autopilot::OnDisable() {
    if (car_) car_->setInputOverride(std::nullopt);
}

}  // namespace game
