#include "engine/vehicle/drive_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/draw_interpolation.h"
#include "engine/core/engine.h"
#include "engine/physics/collision_groups.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/prefs_store.h"
#include "engine/vehicle/guide_line.h"
#include "engine/vehicle/vehicle_controller.h"

namespace eng {

namespace {

float rate(float perSecond, float dt) { return 1.0f - std::exp(-std::max(0.0f, perSecond) * dt); }

// The shortest turn from `from` to `to`, in degrees from -180 to 180.
float turnBetween(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

float headingOf(quat rotation, float fallback) {
    const vec3 f = rotation * vec3(0, 0, 1);
    if (f.x * f.x + f.z * f.z < 1e-6f) return fallback;
    return glm::degrees(std::atan2(f.x, f.z));
}

// The rotation that looks from `from` at `to`; `yaw` (degrees) is kept when looking straight down or up.
quat lookAt(vec3 from, vec3 to, float yaw = 0.0f) {
    const vec3 d = to - from;
    if (glm::length(d) < 1e-4f) return quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat > 1e-3f) yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(std::atan2(-d.y, flat));
    return eulerDegrees({pitch, yaw, 0.0f});
}

// Segments searched from the last place: a track's points lie a few metres apart and a car covers
// at most a metre or two a frame, so a short window keeps up; a car found beyond the line's reach
// is searched for along all of it.
constexpr size_t kGuideWindow = 12;
constexpr size_t kGuideBack = 3;     // of them behind the last place, for a vehicle that rolled back

}  // namespace

void DriveCamera::Awake() {
    if (mode_ != kThirdPerson && mode_ != kCinematic) {
        engine().log().warning(gameObject().path() + ": DriveCamera has no camera mode " + std::to_string(mode_) + "; using 0");
        mode_ = kThirdPerson;
    }
    reverseView_ = true;
    if (auto* prefs = engine().find<PrefsStore>()) {
        const std::string mode = prefs->getString("ReverseCamMode");
        if (mode == "OFF") reverseView_ = false;
        if (mode == "ON") reverseView_ = true;
    }
}

void DriveCamera::setCameraMode(int mode) {
    if (mode != kThirdPerson && mode != kCinematic) {
        engine().log().warning(gameObject().path() + ": DriveCamera has no camera mode " + std::to_string(mode) + "; it stays " +
                               std::to_string(mode_));
        return;
    }
    if (mode != mode_) shotStarted_ = false;
    mode_ = mode;
}

void DriveCamera::setGuideLine(std::vector<vec3> points) {
    guide_ = std::move(points);
    guideLengths_ = segmentLengths(guide_);
    guideFrom_ = 0;
}

VehicleController* DriveCamera::vehicle() {
    if (target) return target->getComponent<VehicleController>();
    // Looked up once and kept while it lives, not searched for every frame.
    VehicleController* found = engine().live(found_);
    if (!found || !found->isActiveAndEnabled()) {
        found = scene().findObjectOfType<VehicleController>();
        found_ = found;
    }
    return found;
}

void DriveCamera::LateUpdate() { place(engine().time().deltaTime, false); }

void DriveCamera::place(float dt, bool afresh) {
    VehicleController* car = vehicle();
    const GameObject* followed = target ? target : (car ? &car->gameObject() : nullptr);
    if (!followed) return;
    if (mode_ == kCinematic) {
        orbit(*followed, dt, afresh || !shotStarted_);
        return;
    }
    lookingBack_ = reverseView_ && car && car->direction() == TravelDirection::Backward;
    follow(*followed, car, dt, afresh || !placed_);
}

DrawnPose DriveCamera::drawnPoseOf(const GameObject& car) const {
    // The car is drawn between its physics steps; a rig that followed its stepped pose would jolt
    // against it at every frame that falls between two steps.
    if (const auto* drawn = engine().find<DrawInterpolation>()) return drawn->drawnPose(car);
    return {car.transform().position(), car.transform().rotation()};
}

void DriveCamera::follow(const GameObject& car, const VehicleController* controller, float dt, bool snap) {
    const DrawnPose t = drawnPoseOf(car);
    // A jump no driving makes in a frame is a placement by code: start again behind the car.
    if (dt > 0.0f && placed_ && glm::distance(t.position, lastSeen_) > DrawInterpolation::kTeleportMetres) snap = true;
    if (dt > 0.0f || snap) lastSeen_ = t.position;
    const float kmh = controller ? controller->speedKmh() : 0.0f;
    speedKmh_ = snap ? kmh : speedKmh_ + (kmh - speedKmh_) * rate(3.0f, dt);
    if (snap || !controller || controller->wheelsOnGround() > 0) {
        groundY_ = t.position.y;
        watching_ = false;
    } else if (t.position.y < groundY_ - fallDrop) {
        watching_ = true;
    }
    if (watching_) {
        watchFall(t.position);
        return;
    }
    const float heading = headingOf(t.rotation, yaw_) + (lookingBack_ ? 180.0f : 0.0f);
    const float aim = heading + turnIntoRoad(t.position, heading, snap);
    if (snap) {
        pivot_ = t.position;
        yaw_ = aim;
        placed_ = true;
    } else {
        pivot_ = glm::mix(pivot_, t.position, rate(followSpeed, dt));
        yaw_ += turnBetween(yaw_, aim) * rate(turnSpeed, dt);
    }
    const float lift = liftKmh > 0.0f ? std::clamp(speedKmh_ / liftKmh, 0.0f, 1.0f) : 0.0f;
    const quat heads = eulerDegrees({0.0f, yaw_, 0.0f});
    const vec3 wanted = pivot_ + vec3(0, height, 0) - heads * vec3(0, 0, distance);
    transform().setPositionAndRotation(keepInView(pivot_, wanted, dt, snap), eulerDegrees({angle - speedPitch * lift, yaw_, 0.0f}));
}

float DriveCamera::turnIntoRoad(vec3 at, float heading, bool relocate) {
    if (guide_.size() < 2 || lookInto <= 0.0f || lookingBack_) return 0.0f;
    LinePlace place = nearestOnLine(guide_, at, guideFrom_, kGuideWindow);
    if (relocate || place.distance > guideReach) place = nearestOnLine(guide_, at);
    guideFrom_ = place.segment > kGuideBack ? place.segment - kGuideBack : 0;
    if (place.distance > guideReach) return 0.0f;
    const LinePlace ahead = alongLine(guide_, place, lookAheadMin + lookAheadTime * speedKmh_ / 3.6f, guideLengths_);
    const vec3 d = ahead.point - at;
    if (d.x * d.x + d.z * d.z < 1.0f) return 0.0f;
    const float turn = turnBetween(heading, glm::degrees(std::atan2(d.x, d.z)));
    // Past 100 degrees the road ahead is not where this car is going (it spun, or drives the
    // wrong way): the rig then stays behind the car, and it fades in between.
    const float trust = std::clamp((100.0f - std::abs(turn)) / 40.0f, 0.0f, 1.0f);
    return std::min(lookInto, 1.0f) * turn * trust;
}

void DriveCamera::watchFall(vec3 car) {
    // Following a falling car down would take the rig through the road it fell from; it stays
    // where it was, out of the track, and turns to keep the car in view.
    const quat look = lookAt(transform().position(), car + vec3(0, 0.5f, 0), yaw_);
    transform().setRotation(look);
}

vec3 DriveCamera::keepInView(vec3 pivot, vec3 wanted, float dt, bool snap) {
    const vec3 eye = pivot + vec3(0, chaseHeight, 0);
    const vec3 boom = wanted - eye;
    const float full = glm::length(boom);
    if (full < 1e-4f) return wanted;
    float free = full;
    if (collisionRadius > 0.0f) {
        if (auto* world = engine().find<PhysicsWorld>())
            if (auto hit = world->sphereCast(eye, boom / full, full, collisionRadius, collision::kStatic | collision::kKinematic))
                free = *hit;
    }
    free = std::min(free, full);
    // In at once, so the view never passes through the obstacle; out gently, so it does not pump
    // when the obstacle flickers in and out of the way.
    // A rig that stood free follows new settings at once; one that was pulled in eases out.
    if (snap || free < boom_ || !blocked_) boom_ = free;
    else boom_ += (free - boom_) * rate(easeOutSpeed, dt);
    if (free - boom_ < 0.01f) boom_ = free;  // the last centimetre is no ease worth waiting for
    blocked_ = boom_ < full - 0.05f;  // a few centimetres short is no obstacle worth easing from
    return eye + boom / full * boom_;
}

void DriveCamera::orbit(const GameObject& car, float dt, bool snap) {
    if (snap) {
        shotStarted_ = true;
        shotTime_ = 0.0f;
        orbitAngle_ = headingOf(drawnPoseOf(car).rotation, 0.0f) + 35.0f + 137.5f * static_cast<float>(shot_);
    } else {
        shotTime_ += dt;
        orbitAngle_ += orbitSpeed * dt;
        if (shotTime_ >= shotLength && shotLength > 0.0f) {
            ++shot_;
            orbit(car, 0.0f, true);
            return;
        }
    }
    // Each shot takes its own distance and height, so the sequence does not repeat one view.
    const float reach = orbitDistance * (0.8f + 0.2f * static_cast<float>(shot_ % 3));
    const float rise = orbitHeight * (0.6f + 0.5f * static_cast<float>(shot_ % 2));
    const vec3 centre = drawnPoseOf(car).position + vec3(0, 0.8f, 0);
    const vec3 at = centre + eulerDegrees({0.0f, orbitAngle_, 0.0f}) * vec3(0, 0, reach) + vec3(0, rise, 0);
    transform().setPositionAndRotation(at, lookAt(at, centre));
}

void DriveCamera::reflect(Reflect<DriveCamera>& r) {
    using C = DriveCamera;
    r.field("target", &C::target)
        .field("distance", &C::distance)
        .field("height", &C::height)
        .field("angle", &C::angle)
        .field("followSpeed", &C::followSpeed)
        .field("turnSpeed", &C::turnSpeed)
        .field("orbitSpeed", &C::orbitSpeed)
        .field("orbitDistance", &C::orbitDistance)
        .field("orbitHeight", &C::orbitHeight)
        .field("shotLength", &C::shotLength)
        .field("chaseHeight", &C::chaseHeight)
        .field("collisionRadius", &C::collisionRadius)
        .field("easeOutSpeed", &C::easeOutSpeed)
        .field("lookInto", &C::lookInto)
        .field("lookAheadMin", &C::lookAheadMin)
        .field("lookAheadTime", &C::lookAheadTime)
        .field("guideReach", &C::guideReach)
        .field("speedPitch", &C::speedPitch)
        .field("liftKmh", &C::liftKmh)
        .field("fallDrop", &C::fallDrop)
        .field("cameraMode", &C::mode_)
        .method("setCameraMode", &C::setCameraMode);
}

}  // namespace eng
