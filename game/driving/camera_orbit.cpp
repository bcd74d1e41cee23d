/*
 * Circles a vehicle in two stages: a delayed search, scheduled at each enabling, fills the target,
 * and each frame then aims the camera and turns it about that target. One enabling searches once,
 * so a target that is lost stays empty until the next enabling or a direct call of FindPlayer.
 */
#include "game/driving/camera_orbit.h"

#include "engine/core/engine.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/camera_rules.h"

namespace game {

void CameraOrbit::reflect(eng::Reflect<CameraOrbit>& r) {
    r.field("target", &CameraOrbit::target).method("FindPlayer", &CameraOrbit::FindPlayer);
}

void CameraOrbit::OnEnable() { invoke("FindPlayer", kOrbitSearchDelay); }

void CameraOrbit::FindPlayer() {
    auto* vehicle = scene().findObjectOfType<eng::VehicleController>();
    vehicle_ = vehicle;
    target = vehicle ? &vehicle->gameObject() : nullptr;
}

void CameraOrbit::Update() {
    // A vehicle destroyed since (a restart) leaves nothing to circle until the next search.
    if (!vehicle_.empty() && !engine().live(vehicle_)) target = nullptr, vehicle_.reset();
    if (!target) return;
    eng::Transform& t = transform();
    const eng::vec3 centre = target->transform().position();
    // Aiming comes first because the turn axis below is the camera's own up, which must be square
    // to the line of sight.
    t.setRotation(lookRotation(t.position(), centre));
    const float turn = kOrbitSpeed * engine().time().deltaTime;
    const eng::vec3 axis = t.up();
    // Position and rotation take the same turn about the same axis, so the vehicle stays centred;
    // a 0.02 s frame turns both by 0.2 degrees.
    t.setPositionAndRotation(orbitPoint(t.position(), centre, axis, turn),
                             glm::angleAxis(glm::radians(turn), axis) * t.rotation());
}

}  // namespace game
