// Keyboard, mouse and game controller state of the engine context, with input scripts for
// headless runs. Events are queued by the window (or a script) and applied in the frame's
// input phase, so every component of a frame sees the same state.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class Key {
    Unknown, Up, Down, Left, Right, W, A, S, D, Space, Shift, Escape, Return, Tab, F11, P, C, R, M,
    Count
};

std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key k);

// What a scripted click reaches: a widget that acts as if the player pressed it.
class Clickable {
public:
    virtual ~Clickable() = default;
    virtual void click() = 0;
};

struct InputEvent {
    enum class Kind { Press, Release, Click };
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

    // Steering axes from -1 to 1 of an analogue source (a game controller's stick, tilt).
    vec2 analog() const { return analog_; }
    void setAnalog(vec2 a) { analog_ = a; }
    vec2 mousePosition() const { return mouse_; }  // pixels of the window, from the top left
    void setMousePosition(vec2 p) { mouse_ = p; }
    // The left mouse button or a finger is down on the game's view (not on a widget): drags.
    bool pointerHeld() const { return pointerHeld_; }
    void setPointerHeld(bool held) { pointerHeld_ = held; }

    void queue(InputEvent e) { queued_.push_back(std::move(e)); }
    // Phase 1: clears this frame's edges and applies queued events; clicks are handed back.
    std::vector<std::string> beginFrame();

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    void apply(const InputEvent& e);
    bool held_[static_cast<size_t>(Key::Count)] = {};
    bool down_[static_cast<size_t>(Key::Count)] = {};
    bool up_[static_cast<size_t>(Key::Count)] = {};
    vec2 analog_{0.0f};
    vec2 mouse_{0.0f};
    bool pointerHeld_ = false;
    std::vector<InputEvent> queued_;
};

// A script of timed input for headless runs, one event a line:
//   frame 10 press Up        time 2.5 release Up        frame 40 tap Escape        time 9 click Canvas/Pause
// `tap` presses in that frame and releases in the next; times are seconds of game time.
class InputScript {
public:
    // Parses `text`; a bad line throws DataError with "line N" as its location.
    static InputScript parse(std::string_view text);
    // Queues every event due at `frame` or game time `time`.
    void feed(Input& input, long long frame, double time);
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
    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace eng
