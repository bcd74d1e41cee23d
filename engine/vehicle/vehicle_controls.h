// The driving controls of the vehicle package, one per engine context: the controller type shared by
// the package (0 on-screen buttons, 1 tilt, 2 steering wheel), the state of the on-screen controls
// that UI widgets set, and the reading of all of it, with the keyboard and the game controller, into
// one DriveInput. Provide it when creating the engine (or it is made on first use by a vehicle):
//   engine.provide(std::make_unique<VehicleControls>(engine, VehicleControlsDef{.windowWidth = 1280}));
//
// On desktop the keyboard always drives, through the player's bindings (Input::bindings(); by
// default Up/W accelerate, Down/S brake and reverse, Left/A and Right/D steer, Space handbrake,
// Shift boost); so does the game controller through its bound buttons and Input::analog()
// (x steers, right positive; y > 0 accelerates, y < 0 brakes).
// The on-screen accelerate, brake and boost buttons work with every type; left and right only with
// type 0. The steering value (tilt sensor, steering wheel widget) counts with types 1 and 2. With
// type 1 on a desktop, a controller's tilt sensor tilts when there is one (Input::tilt()), else the
// mouse's distance from the window's centre, once the mouse has been seen to move. Keys, d-pad and on-screen left/right are on/off and read into DriveInput::steerKeys,
// which the vehicle ramps; the stick, tilt and wheel are analogue and read into DriveInput::steer.
#pragma once

#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/vehicle/drive_input.h"

namespace eng {

class Engine;

enum class DriveAction { Accelerate, Brake, Left, Right, Boost, Count };

struct VehicleControlsDef {
    float windowWidth = 1280.0f;  // pixels, for the mouse tilt
    float tiltReach = 0.6f;       // the mouse reaches full lock at this fraction of half the window's width
    float deadZone = 0.06f;       // analogue inputs smaller than this count as 0
};

class VehicleControls {
public:
    static constexpr int kButtons = 0;
    static constexpr int kTilt = 1;
    static constexpr int kSteeringWheel = 2;

    // Out-of-range values of `def` are logged once and replaced by the defaults.
    explicit VehicleControls(Engine& engine, VehicleControlsDef def = {});
    // The engine's controls; provided with the defaults when absent (call it outside trigger events).
    static VehicleControls& in(Engine& engine);

    int controllerType() const { return type_; }
    // 0, 1 or 2; any other value is logged and leaves the type as it was.
    void setControllerType(int type);
    // Which on-screen controls go with the type; the UI shows those and hides the others.
    bool showsButtons() const { return type_ == kButtons; }
    bool showsTilt() const { return type_ == kTilt; }
    bool showsSteeringWheel() const { return type_ == kSteeringWheel; }
    // Whether the on-screen controls are shown at all: always on a phone (AppServices::deviceKind);
    // elsewhere while the player uses the touch screen (Input::touchActive), so that keys, mouse
    // and controllers leave the road's edges clear.
    bool showsOnScreenControls() const;

    // The driving view: the driving panel (which carries a DriveControlsLayout) is shown and game
    // time runs. The house ads draw no banner over it. DriveControlsLayout reports itself here.
    bool drivingView() const;
    void setDrivingPanelShown(const void* layout, bool shown);

    // On-screen buttons: held while any widget of the action holds it.
    void press(DriveAction a);
    void release(DriveAction a);
    bool pressed(DriveAction a) const { return held_[index(a)] > 0; }
    // The tilt sensor's or steering wheel's value, -1 full left to 1 full right.
    void setSteering(float value);
    float steering() const { return steering_; }
    void setWindowWidth(float pixels);

    // Everything the driver asks for now.
    DriveInput read() const;

private:
    static size_t index(DriveAction a) { return static_cast<size_t>(a); }
    float mouseTilt() const;

    Engine& engine_;
    VehicleControlsDef def_;
    int type_ = kButtons;
    std::array<int, static_cast<size_t>(DriveAction::Count)> held_{};
    float steering_ = 0.0f;
    std::vector<const void*> drivingPanels_;  // the shown DriveControlsLayouts
    mutable bool mouseSeen_ = false;
    mutable vec2 firstMouse_{0.0f};
};

}  // namespace eng
