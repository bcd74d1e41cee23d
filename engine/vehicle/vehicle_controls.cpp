/*
 * Gathers what the driver asks for from the keyboard, the controller and the on-screen widgets,
 * and sums it into one DriveInput. Widgets write their state through press, release and
 * setSteering at any time; read() combines that state with the engine's input when called, without
 * using it up. The controller type decides which of the stored widget values count, so switching
 * type leaves them stored. Throttle and both steering sums are clamped only once everything is
 * added, so opposite requests cancel out.
 */
#include "engine/vehicle/vehicle_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/platform/app_services.h"

namespace eng {

namespace {
// Values past the dead zone are not rescaled: with 0.06, an input of 0.05 gives 0 and 0.07 stays
// 0.07.
float withDeadZone(float v, float dead) { return std::abs(v) < dead ? 0.0f : std::clamp(v, -1.0f, 1.0f); }
}  // namespace

VehicleControls::VehicleControls(Engine& engine, VehicleControlsDef def) : engine_(engine), def_(def) {
    const VehicleControlsDef defaults;
    // The checks are written as negated conditions so that NaN, which fails every comparison, also
    // falls back to the default. Width and reach must stay above 0 because mouseTilt() divides by
    // their product.
    if (!(def_.windowWidth > 0.0f)) {
        engine_.log().error("VehicleControlsDef.windowWidth must be above 0; using " + std::to_string(defaults.windowWidth));
        def_.windowWidth = defaults.windowWidth;
    }
    if (!(def_.tiltReach > 0.0f && def_.tiltReach <= 1.0f)) {
        engine_.log().error("VehicleControlsDef.tiltReach must be in (0, 1]; using " + std::to_string(defaults.tiltReach));
        def_.tiltReach = defaults.tiltReach;
    }
    if (!(def_.deadZone >= 0.0f && def_.deadZone < 1.0f)) {
        engine_.log().error("VehicleControlsDef.deadZone must be in [0, 1); using " + std::to_string(defaults.deadZone));
        def_.deadZone = defaults.deadZone;
    }
}

VehicleControls& VehicleControls::in(Engine& engine) {
    if (auto* c = engine.find<VehicleControls>()) return *c;
    return engine.provide(std::make_unique<VehicleControls>(engine));
}

void VehicleControls::setControllerType(int type) {
    if (type < kButtons || type > kSteeringWheel) {
        engine_.log().warning("VehicleControls: controller type " + std::to_string(type) + " is not 0, 1 or 2; it stays " +
                              std::to_string(type_));
        return;
    }
    type_ = type;
}

bool VehicleControls::showsOnScreenControls() const {
    const auto* app = engine_.find<AppServices>();
    return (app && app->deviceKind() == DeviceKind::Phone) || engine_.input().touchActive();
}

bool VehicleControls::drivingView() const { return !drivingPanels_.empty() && engine_.time().timeScale > 0.0f; }

void VehicleControls::setDrivingPanelShown(const void* layout, bool shown) {
    // Erasing first keeps each layout in the list at most once, so one hide undoes repeated shows.
    // The pointer serves only as an identity and is never dereferenced.
    std::erase(drivingPanels_, layout);
    if (shown) drivingPanels_.push_back(layout);
}

void VehicleControls::press(DriveAction a) { ++held_[index(a)]; }

// Presses are counted: with two widgets holding an action, one release leaves it held. The floor
// at 0 keeps a surplus release from swallowing the next press.
void VehicleControls::release(DriveAction a) { held_[index(a)] = std::max(0, held_[index(a)] - 1); }

void VehicleControls::setSteering(float value) { steering_ = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f; }

void VehicleControls::setWindowWidth(float pixels) {
    if (pixels > 0.0f) def_.windowWidth = pixels;
}

float VehicleControls::mouseTilt() const {
    const vec2 mouse = engine_.input().mousePosition();
    if (!mouseSeen_) {
        // A mouse that never moved reads (0, 0), the window's corner: that is no tilt.
        if (mouse == firstMouse_) return 0.0f;
        mouseSeen_ = true;
    }
    const float half = def_.windowWidth * 0.5f;
    // With a width of 1280 and a reach of 0.6, full lock lies 384 pixels from the centre: x = 832
    // gives 192 / 384 = 0.5, and x = 1024 or beyond gives 1.
    return withDeadZone((mouse.x - half) / (half * def_.tiltReach), def_.deadZone);
}

DriveInput VehicleControls::read() const {
    const Input& in = engine_.input();
    DriveInput out;
    float throttle = 0.0f, steer = 0.0f, keys = 0.0f;
    if (in.action(Action::Throttle)) throttle += 1.0f;
    if (in.action(Action::Brake)) throttle -= 1.0f;
    if (in.action(Action::SteerLeft)) keys -= 1.0f;
    if (in.action(Action::SteerRight)) keys += 1.0f;
    const vec2 pad = in.analog();
    throttle += withDeadZone(pad.y, def_.deadZone);
    steer += withDeadZone(pad.x, def_.deadZone);

    if (pressed(DriveAction::Accelerate)) throttle += 1.0f;
    if (pressed(DriveAction::Brake)) throttle -= 1.0f;
    if (type_ == kButtons) {
        if (pressed(DriveAction::Left)) keys -= 1.0f;
        if (pressed(DriveAction::Right)) keys += 1.0f;
    } else {
        steer += withDeadZone(steering_, def_.deadZone);
        if (type_ == kTilt) steer += in.tilt() ? withDeadZone(*in.tilt(), def_.deadZone) : mouseTilt();
    }
    // Clamping after the sum lets a held key and a stick pulled back to -0.4 give 0.6.
    out.throttle = std::clamp(throttle, -1.0f, 1.0f);
    out.steer = std::clamp(steer, -1.0f, 1.0f);
    out.steerKeys = std::clamp(keys, -1.0f, 1.0f);
    out.handbrake = in.action(Action::Handbrake);
    out.boost = in.action(Action::Boost) || pressed(DriveAction::Boost);
    return out;
}

}  // namespace eng
