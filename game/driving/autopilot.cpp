#include "game/driving/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/track_path.h"

namespace game {

namespace {
constexpr float kSteerBand = 0.1f;      // of full lock: the human lets go of the key this near to where it wants the wheel
constexpr float kSpeedBelow = 0.5f;     // m/s under the wanted speed the human puts the foot down
constexpr float kSpeedAbove = 1.5f;     // m/s over it the human brakes; in between it coasts
constexpr float kBrakeSight = 90.0f;    // metres ahead a driver on the keys looks for a slower stretch
}  // namespace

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

int keyTowards(float current, float wanted, float band) {
    if (wanted > current + band) return 1;
    if (wanted < current - band) return -1;
    return 0;
}

int noviceSteerKey(int held, float current, float wanted, float overshoot, float slack) {
    if (held > 0 && current < wanted + overshoot) return 1;
    if (held < 0 && current > wanted - overshoot) return -1;
    return keyTowards(current, wanted, slack);
}

float speedForStretchesAhead(float now, const std::vector<float>& speeds, const std::vector<float>& distances, float deceleration) {
    float wanted = now;
    for (size_t i = 0; i < speeds.size() && i < distances.size(); ++i)
        wanted = std::min(wanted, std::sqrt(speeds[i] * speeds[i] + 2.0f * std::max(0.0f, deceleration) * std::max(0.0f, distances[i])));
    return wanted;
}

void Autopilot::Start() {
    path_ = scene().findObjectOfType<TrackPath>();
    car_ = gameObject().getComponent<eng::VehicleController>();
    if (!path_ || path_->points.empty()) throw eng::ContentError("the level has no track path to follow");
    if (!car_) throw eng::ContentError("the autopilot's object carries no vehicle controller");
    if (onKeys()) car_->setInputOverride(std::nullopt);
}

Autopilot::Sight Autopilot::sightNow() const {
    const eng::Transform& t = transform();
    return {t.position(), t.forward(), t.right(), car_->forwardSpeedKmh() / 3.6f};
}

// The sight of reactionSeconds ago, between the two steps either side of it; until the driver has
// seen that long, the oldest it has.
Autopilot::Sight Autopilot::delayedSight() {
    const float steps = std::max(0.0f, novice ? noviceReactionSeconds : reactionSeconds) / eng::Time::kFixedDeltaTime;
    const size_t keep = static_cast<size_t>(std::ceil(steps)) + 1;
    seen_.push_back(sightNow());
    while (seen_.size() > keep) seen_.pop_front();
    if (seen_.size() < keep) return seen_.front();
    const float f = static_cast<float>(keep - 1) - steps;  // 0: exactly the oldest; 0.5: half way to the next
    const Sight& a = seen_[0];
    const Sight& b = seen_[std::min<size_t>(1, seen_.size() - 1)];
    return {glm::mix(a.position, b.position, f), glm::mix(a.forward, b.forward, f), glm::mix(a.right, b.right, f),
            a.speed + (b.speed - a.speed) * f};
}

Autopilot::Intent Autopilot::decide(const Sight& seen) {
    const auto& pts = path_->points;
    at_ = path_->nearest(seen.position, at_ > 3 ? at_ - 3 : 0);
    if (glm::distance(seen.position, pts[at_]) > 20.0f) at_ = path_->nearest(seen.position, 0, pts.size());  // respawned elsewhere
    Intent out;
    if (at_ + 2 >= pts.size()) {
        out.pathEnded = true;
        return out;
    }
    size_t aim = at_, speedAt = at_;
    float run = 0.0f;
    const float reach = onKeys() ? humanLookAhead : lookAhead;
    const float speedReach = novice ? std::min(noviceSpeedLookAhead, reach) : reach;
    while (aim + 1 < pts.size() && run < reach) {
        run += glm::distance(pts[aim], pts[aim + 1]);
        ++aim;
        if (run <= speedReach) speedAt = aim;
    }
    const float pathSpeed = steadySpeed > 0.0f ? steadySpeed : speedAt < path_->speeds.size() ? path_->speeds[speedAt] : 15.0f;
    out.speedWanted = pathSpeed * speedScale;
    if (onKeys() && steadySpeed <= 0.0f) {
        // A driver on the keys sees a bend coming and brakes for it in time (a novice, later).
        std::vector<float> speeds, distances;
        float ahead = 0.0f;
        for (size_t i = at_; i + 1 < pts.size() && i + 1 < path_->speeds.size() && ahead < kBrakeSight; ++i) {
            ahead += glm::distance(pts[i], pts[i + 1]);
            speeds.push_back(path_->speeds[i + 1] * speedScale);
            distances.push_back(ahead);
        }
        out.speedWanted = speedForStretchesAhead(out.speedWanted, speeds, distances, novice ? noviceBrakeAhead : brakeAhead);
    }
    eng::vec3 target = pts[aim];
    if (lateralOffset != 0.0f) {
        const size_t from = aim > 0 ? aim - 1 : 0;  // the path has at least three points here
        target += rightOfTravel(pts[from], pts[from + 1]) * lateralOffset;
    }
    out.steer = pursuitSteer(seen.position, seen.forward, seen.right, target, maxSteerDegrees);
    out.throttle = std::clamp((out.speedWanted - seen.speed) * 0.35f, -1.0f, 1.0f);
    return out;
}

void Autopilot::FixedUpdate() {
    if (!path_ || !car_) return;
    if (onKeys()) {
        const Sight seen = delayedSight();
        driveKeys(decide(seen), seen);
        return;
    }
    const Sight seen = sightNow();
    const Intent intent = decide(seen);
    eng::DriveInput in;
    if (intent.pathEnded) {
        // The path has run out (past the finish): straight on and brake to a stop.
        in.throttle = seen.speed > 0.5f ? -1.0f : 0.0f;
    } else {
        in.steer = intent.steer;
        in.throttle = intent.throttle;
    }
    car_->setInputOverride(in);
}

// The wheel it feels in its hands is the car's ramped key steering now (no delay: its own hands);
// where it wants the wheel comes from the delayed sight.
void Autopilot::driveKeys(const Intent& intent, const Sight& seen) {
    if (intent.pathEnded) {
        releaseAll();
        return;
    }
    const float wheel = car_->keySteer();
    const int steer = novice ? noviceSteerKey(steerHeld_, wheel, intent.steer, noviceOvershoot, noviceSteerSlack)
                             : keyTowards(wheel, intent.steer, kSteerBand);
    steerHeld_ = steer;
    hold(eng::Key::D, steer > 0);
    hold(eng::Key::A, steer < 0);
    hold(eng::Key::W, seen.speed < intent.speedWanted - kSpeedBelow);
    hold(eng::Key::S, seen.speed > intent.speedWanted + (novice ? noviceBrakeSlack : kSpeedAbove));
}

void Autopilot::hold(eng::Key key, bool down) {
    bool& held = held_[static_cast<size_t>(key)];
    if (held == down) return;
    held = down;
    engine().input().queue({down ? eng::InputEvent::Kind::Press : eng::InputEvent::Kind::Release, key, {}});
}

void Autopilot::releaseAll() {
    for (eng::Key k : {eng::Key::W, eng::Key::S, eng::Key::A, eng::Key::D}) hold(k, false);
    steerHeld_ = 0;
}

void Autopilot::OnDisable() {
    if (onKeys()) {
        releaseAll();
        seen_.clear();
        return;
    }
    if (car_) car_->setInputOverride(std::nullopt);
}

}  // namespace game
