/*
 * Turns SDL events into the engine's own input: keyboard keys and controller buttons both become
 * queued Key presses and releases, while the mouse sets the pointer directly. handle() takes
 * events one by one and also opens and closes the controller held in controller_. poll() asks SDL
 * for that controller's present stick and trigger values, so it relies on handle() having seen the
 * device arrive. Codes that map to no Key are dropped before the queue.
 */
#include "engine/app/sdl_input.h"

#include <cmath>

#include "engine/core/input.h"

namespace eng {

namespace {
// Scancodes name the position of a key, not its letter, so W, A, S and D stay one cluster on other
// keyboard layouts.
Key keyOf(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Key::Shift;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_P: return Key::P;
        case SDL_SCANCODE_C: return Key::C;
        case SDL_SCANCODE_R: return Key::R;
        case SDL_SCANCODE_M: return Key::M;
        default: return Key::Unknown;
    }
}

Key buttonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::Return;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
        case SDL_CONTROLLER_BUTTON_START: return Key::P;
        case SDL_CONTROLLER_BUTTON_X: return Key::Space;
        case SDL_CONTROLLER_BUTTON_Y: return Key::C;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::Shift;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
        default: return Key::Unknown;
    }
}
}  // namespace

// SDL reports controllers already plugged in as added events once this subsystem is up, so
// handle() opens those too.
SdlInput::SdlInput() { SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); }

SdlInput::~SdlInput() {
    if (controller_) SDL_GameControllerClose(controller_);
}

void SdlInput::handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL send further key-downs marked as repeats; dropping them leaves
            // one Press per push.
            if (e.key.repeat) break;
            const Key k = keyOf(e.key.keysym.scancode);
            if (k != Key::Unknown)
                input.queue({e.type == SDL_KEYDOWN ? InputEvent::Kind::Press : InputEvent::Kind::Release, k, {}});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, but on removal it is an instance ID, hence the
            // different lookup below. While one controller is open, further ones are ignored.
            if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const Key k = buttonOf(e.cbutton.button);
            if (k != Key::Unknown)
                input.queue({e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Kind::Press : InputEvent::Kind::Release, k, {}});
            break;
        }
        case SDL_MOUSEMOTION: input.setMousePosition({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}); break;
        // Touches arrive as the left button too (SDL's touch-to-mouse events).
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                // The position is set before the button state, so a press already counts at the
                // place where it happened.
                input.setMousePosition({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                input.setPointerHeld(e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        default: break;
    }
}

void SdlInput::poll(Input& input) {
    if (!controller_) return;
    auto axis = [&](SDL_GameControllerAxis a) {
        // Raw axis values run from -32768 to 32767, so the result is about -1 to 1. A raw 4000
        // gives 0.122 and becomes 0, while 5000 gives 0.153 and passes unscaled.
        const float v = SDL_GameControllerGetAxis(controller_, a) / 32767.0f;
        return std::fabs(v) < 0.15f ? 0.0f : v;  // dead zone
    };
    // Triggers read 0 to 1, so right full and left half give 1 - 0.5 = 0.5, and both full cancel
    // out.
    const float throttle = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    input.setAnalog({axis(SDL_CONTROLLER_AXIS_LEFTX), throttle});
}

}  // namespace eng
