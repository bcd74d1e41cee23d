/*
 * Turns SDL's events and controller readings into the engine's Input. Events go through handle one
 * at a time: keys, buttons and touches are queued, while the mouse position and the left button
 * are set directly. Sticks, triggers and tilt are read by poll as they stand at that moment. Both
 * sides share controllers_, which the device events in handle fill and empty, and which poll and
 * rumble walk through.
 */
#include "engine/app/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/app/device_tilt.h"
#include "engine/core/input.h"

namespace eng {

namespace {
// Scancodes name a key's place on the keyboard, not its letter, so bindings keep their position on
// other layouts.
Key keyOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        // SDL numbers the letters from A to Z without gaps. Going through the key's name spares
        // this from relying on the order of the letters in Key.
        const char letter = static_cast<char>('A' + (sc - SDL_SCANCODE_A));
        return keyFromName(std::string_view(&letter, 1)).value_or(Key::Unknown);
    }
    // Needs Num1 to Num9 to be consecutive in Key, as F1 to F10 must be below: SDL_SCANCODE_4
    // becomes Num1 + 3. SDL places 0 after 9, so the switch handles it.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Key::Shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return Key::Ctrl;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return Key::Alt;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_ESCAPE:
        // Android's back button arrives as this scancode and so acts as Escape.
        case SDL_SCANCODE_AC_BACK: return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_F12: return Key::F12;
        default: return Key::Unknown;
    }
}

Key buttonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
        case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
        case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadLB;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRB;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Key::PadLS;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Key::PadRS;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
        // Buttons without a Key, such as the guide button, are dropped by handle.
        default: return Key::Unknown;
    }
}

// The key a button also stands for in the menus, which know only the keyboard's.
Key menuKeyOf(Key pad) {
    switch (pad) {
        case Key::PadA: return Key::Return;
        case Key::PadB:
        case Key::PadBack: return Key::Escape;
        case Key::PadUp: return Key::Up;
        case Key::PadDown: return Key::Down;
        case Key::PadLeft: return Key::Left;
        case Key::PadRight: return Key::Right;
        default: return Key::Unknown;
    }
}

// A controller's roll from its accelerometer: full lock at about 30 degrees either way.
std::optional<float> accelTilt(SDL_GameController* c) {
    if (!SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL)) return std::nullopt;
    // SDL leaves controller sensors off until they are asked for, so the first call switches this
    // one on.
    if (!SDL_GameControllerIsSensorEnabled(c, SDL_SENSOR_ACCEL)) SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE);
    float a[3] = {0, 0, 0};
    if (SDL_GameControllerGetSensorData(c, SDL_SENSOR_ACCEL, a, 3) != 0) return std::nullopt;
    const float g = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    if (g < 1.0f) return std::nullopt;  // falling or no reading yet
    // a[0] / g is the sine of the roll, whatever the unit, and the sine of 30 degrees is 0.5,
    // hence the halved g. With a[0] at -2.45 and g at 9.8 the tilt is 0.5; steeper rolls are
    // clamped to full lock.
    return std::clamp(-a[0] / (g * 0.5f), -1.0f, 1.0f);
}
}  // namespace

SdlInput::SdlInput() {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Controllers present at start arrive as SDL_CONTROLLERDEVICEADDED events too.
}

SdlInput::~SdlInput() {
    for (auto* c : controllers_) SDL_GameControllerClose(c);
}

void SdlInput::open(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    if (std::find(controllers_.begin(), controllers_.end(), c) != controllers_.end()) {
        SDL_GameControllerClose(c);  // SDL counts opens: one already held is not taken twice
        return;
    }
    controllers_.push_back(c);
}

// Takes an instance id, whereas open takes a device index: SDL's `which` field means the index in
// the added event and the id in the removed one. An id that is not held changes nothing.
void SdlInput::close(SDL_JoystickID id) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
        SDL_GameControllerClose(*it);
        // Erasing invalidates the iterator, so the loop must be left at once.
        controllers_.erase(it);
        return;
    }
}

void SdlInput::handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends further key-down events; only the first counts as a press.
            if (e.key.repeat) break;
            const Key k = keyOf(e.key.keysym.scancode);
            if (k != Key::Unknown)
                input.queue({e.type == SDL_KEYDOWN ? InputEvent::Kind::Press : InputEvent::Kind::Release, k, {}});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const Key k = buttonOf(e.cbutton.button);
            if (k == Key::Unknown) break;
            const auto kind = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Kind::Press : InputEvent::Kind::Release;
            input.queue({kind, k, {}});
            // The menu key follows with the same kind, so it is released along with its button:
            // pressing A queues PadA, then Return.
            if (const Key menu = menuKeyOf(k); menu != Key::Unknown) input.queue({kind, menu, {}});
            break;
        }
        // A finger on the screen (its mouse events follow as SDL's touch-to-mouse ones).
        case SDL_FINGERDOWN: input.queue({InputEvent::Kind::Touch, Key::Unknown, {}}); break;
        case SDL_MOUSEMOTION: input.setMousePosition({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}); break;
        // Touches arrive as the left button too (SDL's touch-to-mouse events).
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                // The position is set before the button, so the press counts where it happened
                // even when no motion event came first, as with a touch.
                input.setMousePosition({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                input.setPointerHeld(e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        default: break;
    }
}

void SdlInput::poll(Input& input) {
    vec2 analog{0.0f};
    std::optional<float> tilt;
    for (auto* c : controllers_) {
        auto axis = [&](SDL_GameControllerAxis a) {
            // The raw range reaches -32768, which gives slightly less than -1; the clamp below
            // takes care of it.
            const float v = SDL_GameControllerGetAxis(c, a) / 32767.0f;
            return std::fabs(v) < 0.15f ? 0.0f : v;  // dead zone
        };
        // Triggers rest at 0, so a full right one against a half pressed left one gives about 0.5.
        const float throttle = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        // Controllers add up: two sticks held fully right make 2, clamped to 1 below.
        analog += vec2(axis(SDL_CONTROLLER_AXIS_LEFTX), throttle);
        // The first controller with a reading wins; later ones are not asked.
        if (!tilt) tilt = accelTilt(c);
    }
    // Set even without a controller, so unplugging one in mid-turn brings the steering back to
    // zero.
    input.setAnalog(glm::clamp(analog, vec2(-1.0f), vec2(1.0f)));
    // The device's own tilt counts only when no controller gave one.
    if (!tilt) tilt = deviceTilt();
    input.setTilt(tilt);
}

void SdlInput::rumble(const RumblePulse& p) {
    // SDL wants whole milliseconds and motor strengths from 0 to 0xFFFF, so low and high must lie
    // between 0 and 1: 0.5 becomes 32767. A new pulse replaces the one still running.
    const auto ms = static_cast<Uint32>(std::lround(p.seconds * 1000.0f));
    for (auto* c : controllers_)
        SDL_GameControllerRumble(c, static_cast<Uint16>(p.low * 0xFFFF), static_cast<Uint16>(p.high * 0xFFFF), ms);
}

}  // namespace eng
