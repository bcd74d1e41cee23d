// Keyboard, mouse and game controller state of the engine context, with input scripts for
// headless runs. Events are queued by the window (or a script) and applied in the frame's
// input phase, so every component of a frame sees the same state.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/action_map.h"
#include "engine/core/math.h"

namespace eng {

// Keyboard keys, then the game controller's buttons (Pad...), which arrive as keys of their own so
// that an action can be bound to either. The first names are the ones input scripts have always used.
enum class Key {
    Unknown, Up, Down, Left, Right, W, A, S, D, Space, Shift, Escape, Return, Tab, F11, P, C, R, M,
    B, E, F, G, H, I, J, K, L, N, O, Q, T, U, V, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Ctrl, Alt, Backspace,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F12,
    PadA, PadB, PadX, PadY, PadLB, PadRB, PadStart, PadBack, PadLS, PadRS, PadUp, PadDown, PadLeft, PadRight,
    Count
};

// Whether `k` is a game controller button rather than a keyboard key.
bool isPadKey(Key k);

std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key k);

// What a scripted click reaches: a widget that acts as if the player pressed it.
class Clickable {
public:
    virtual ~Clickable() = default;
    virtual void click() = 0;
};

struct InputEvent {
    enum class Kind { Press, Release, Click, Touch };  // Touch: a finger came down on the screen
    Kind kind = Kind::Press;
    Key key = Key::Unknown;
    std::string path;  // Click: the object path of the button
};

class Input {
public:
    bool key(Key k) const { return held_[idx(k)]; }         // held now
    bool keyDown(Key k) const { return down_[idx(k)]; }     // pressed this frame
    bool keyUp(Key k) const { return up_[idx(k)]; }         // released this frame
    // Escape, the phone's back button and the controller's B all arrive as Escape.
    bool backPressed() const { return keyDown(Key::Escape); }
    // Takes this frame's press of `k` for whoever handled it first (an ad on screen, an open list):
    // later readers of the frame see no press, though the key stays held.
    void consume(Key k) { down_[idx(k)] = false; }

    // The player's actions through the bindings: held now if any bound key or button is held.
    bool action(Action a) const;
    bool actionDown(Action a) const;  // one of its keys went down this frame
    ActionMap& bindings() { return bindings_; }
    const ActionMap& bindings() const { return bindings_; }
    // The first key or button that went down this frame, for "press the new key"; a controller
    // button before the menu key that arrives with it.
    std::optional<Key> firstKeyDown() const;

    // Steering axes from -1 to 1 of an analogue source (a game controller's stick, tilt).
    vec2 analog() const { return analog_; }
    // A stick pushed past its dead zone counts as driving by controller (see touchActive).
    void setAnalog(vec2 a);
    // A controller's tilt sensor, -1 full left to 1 full right; nothing without one.
    std::optional<float> tilt() const { return tilt_; }
    void setTilt(std::optional<float> t) { tilt_ = t; }
    vec2 mousePosition() const { return mouse_; }  // pixels of the window, from the top left
    void setMousePosition(vec2 p) { mouse_ = p; }
    // The left mouse button or a finger is down on the game's view (not on a widget): drags.
    bool pointerHeld() const { return pointerHeld_; }
    void setPointerHeld(bool held) { pointerHeld_ = held; }
    // Whether the player is using the touch screen: a finger has come down and no key, controller
    // button or stick has been used since. The mouse does not count either way, so a desktop
    // played with keys and mouse never turns it on.
    bool touchActive() const { return touchActive_; }

    void queue(InputEvent e) { queued_.push_back(std::move(e)); }
    // Phase 1: clears this frame's edges and applies queued events; clicks are handed back.
    std::vector<std::string> beginFrame();
    // Applies the queued key events at once, within the frame, keeping its edges (a script's timed
    // key that falls due between two physics steps); clicks stay queued for the next frame.
    void applyQueuedKeys();

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    void apply(const InputEvent& e);
    bool held_[static_cast<size_t>(Key::Count)] = {};
    bool down_[static_cast<size_t>(Key::Count)] = {};
    bool up_[static_cast<size_t>(Key::Count)] = {};
    vec2 analog_{0.0f};
    vec2 mouse_{0.0f};
    ActionMap bindings_;
    std::optional<float> tilt_;
    bool pointerHeld_ = false;
    bool touchActive_ = false;
    std::vector<InputEvent> queued_;
};

// A script of timed input for headless runs, one event a line:
//   frame 10 press Up        time 2.5 release Up        frame 40 tap Escape        time 9 click Canvas/Pause
// `tap` presses in that frame and releases in the next; times are seconds of game time.
// `frame 5 touch screen` is a finger coming down on the screen away from every widget: from then
// on the player counts as a touch player (Input::touchActive).
class InputScript {
public:
    // Parses `text`; a bad line throws DataError with "line N" as its location.
    static InputScript parse(std::string_view text);
    // Queues every event due at `frame` or game time `time`, but timed key presses and releases
    // only up to `keysUntil`: a physics step reads the keys held when it begins, so the engine
    // gives a timed key to the step whose end it falls in, whatever the frame length (see
    // feedKeys), and no step sees a key before its time.
    void feed(Input& input, long long frame, double time, double keysUntil);
    void feed(Input& input, long long frame, double time) { feed(input, frame, time, time); }
    // Queues the timed key presses and releases due by `keysUntil` (seconds of game time), for the
    // physics step ending then; frame-numbered events, clicks and a tap's release wait for feed.
    void feedKeys(Input& input, long long frame, double keysUntil);
    bool finished() const { return next_ >= steps_.size(); }

private:
    struct Step {
        bool atTime = false;
        long long frame = 0;
        double time = 0.0;
        InputEvent event;
        bool tap = false;                // released in the frame after the press
        long long releaseAtFrame = -1;   // set once a tap was pressed
        bool done = false;
    };
    void due(Input& input, Step& s, long long frame);
    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace eng
