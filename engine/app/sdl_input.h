// Turns SDL keyboard, mouse and game-controller events into the engine's queued input, and is the
// rumble output of the controllers. Every controller plugged in is opened, also while the game
// runs (SDL_CONTROLLERDEVICEADDED), and closed when pulled out; they all drive at once.
//
// A controller's buttons arrive as Pad... keys, which the player's bindings map to actions; A, B,
// Back and the d-pad arrive as Return, Escape and the arrows too, so the menus work from the pad.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/platform/rumble.h"

namespace eng {

class Input;

class SdlInput : public RumbleOutput {
public:
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void handle(const SDL_Event& event, Input& input);
    // The left stick and triggers as the analogue source, an accelerometer's roll as the tilt;
    // called once per frame.
    void poll(Input& input);
    // Buzzes every open controller that has motors.
    void rumble(const RumblePulse& pulse) override;
    int controllerCount() const { return static_cast<int>(controllers_.size()); }

private:
    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    std::vector<SDL_GameController*> controllers_;
};

}  // namespace eng
