#include "game/driving/edge_assist.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/guide_line.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/driving/track_path.h"

namespace game {

namespace {
constexpr size_t kBehind = 4;    // segments searched behind the last place found
constexpr size_t kWindow = 24;   // segments searched from there
constexpr float kLost = 4.0f;    // metres past the edge at which the car is looked for along the whole line
constexpr float kJump = 5.0f;    // metres in one step past which the car was put somewhere, not driven
constexpr float kAidRate = 8.0f; // shares of the key lock per second the aid changes by: twice a held key
}  // namespace

void EdgeAssist::Start() {
    def_ = EdgeAssistDef{.halfWidth = halfWidth, .horizon = horizon, .urgent = urgent, .maxShare = maxShare};
    path_ = scene().findObjectOfType<TrackPath>();
}

void EdgeAssist::FixedUpdate() {
    TrackPath* path = engine().live(path_);
    if (!path || path->points.size() < 2) return;
    PlayerExtraTaskHandler* player = engine().live(player_);
    if (!player) player_ = player = scene().findObjectOfType<PlayerExtraTaskHandler>();
    if (!player) return;
    auto* body = player->gameObject().getComponent<eng::Rigidbody>();
    auto* car = player->gameObject().getComponent<eng::VehicleController>();
    // Only a car on the road: not in the air over a gap, not falling past the edge, not frozen.
    if (!body || !car || body->isKinematic() || car->wheelsOnGround() < 2) {
        aid_ = 0.0f;
        return;
    }

    const eng::vec3 p = player->transform().position();
    if (glm::distance(p, lastAt_) > kJump) aid_ = 0.0f;  // put somewhere else: a respawn or a restart
    lastAt_ = p;
    eng::LinePlace at = eng::nearestOnLine(path->points, p, segment_ > kBehind ? segment_ - kBehind : 0, kWindow);
    if (at.distance > halfWidth + kLost) at = eng::nearestOnLine(path->points, p);  // a respawn or a restart
    segment_ = at.segment;
    if (std::abs(p.y - at.point.y) > reach) {
        aid_ = 0.0f;
        return;
    }

    const eng::vec3 along = eng::directionOnLine(path->points, at);
    const eng::vec3 right = glm::normalize(eng::vec3(along.z, 0.0f, -along.x));
    const float offset = glm::dot(p - at.point, right);
    // Eased in and out as a held key builds its lock, so the aid never jerks the wheel.
    const float target = edgeAssistSteer(def_, offset, glm::dot(body->velocity(), right));
    const float step = kAidRate * eng::Time::kFixedDeltaTime;
    aid_ += std::clamp(target - aid_, -step, step);
    car->setSteerAid(aid_);
}

}  // namespace game
