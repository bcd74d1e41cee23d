// The player's bindings of game actions to keys and controller buttons, kept by Input and saved
// as one line of text under kKeyBindingsKey in the store. Driving and the game's screens ask for
// an action, never for a raw key, so a rebinding reaches every reader at once.
//
// Each action holds up to kKeysPerAction keyboard keys and one controller button. A key or button
// serves one action only: bind() refuses one that another action holds and names that action.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class Key;

// In the order the settings panel lists them. Retry is the level's instant restart.
enum class Action { Throttle, Brake, SteerLeft, SteerRight, Handbrake, Boost, Camera, Pause, Retry, Count };

inline constexpr size_t kActionCount = static_cast<size_t>(Action::Count);
inline constexpr size_t kKeysPerAction = 2;
inline constexpr std::string_view kKeyBindingsKey = "KeyBindings";  // string in the store; absent: the defaults

const char* actionName(Action a);   // "Throttle", "Steer left"...: what the panel shows
const char* actionToken(Action a);  // "Throttle", "SteerLeft"...: what the saved line uses

struct ActionBinding {
    std::array<Key, kKeysPerAction> keys{};  // Key::Unknown where unused
    Key pad{};                               // a Pad... key, or Key::Unknown

    bool operator==(const ActionBinding&) const = default;
};

// An entry of a saved line that was not taken; its action (when it names one) keeps its default.
struct BindingFault {
    std::optional<Action> action;  // the action the entry names, if it names a known one
    std::string entry;             // the entry as it was saved ("Throttle=")
    std::string problem;           // "has no key", "holds 3 keys, at most 2", "Q is bound to Boost"...
};

struct BindResult {
    bool ok = false;
    std::optional<Action> heldBy;  // when refused: the action that holds the key
    std::string message;           // one line for the screen, empty when bound
};

class ActionMap {
public:
    ActionMap();  // the defaults

    static ActionMap defaults();
    const ActionBinding& binding(Action a) const { return bindings_[static_cast<size_t>(a)]; }
    // The action that `k` is bound to, if any.
    std::optional<Action> actionOf(Key k) const;
    bool bound(Action a, Key k) const;

    // Makes `k` the action's only keyboard key (a Pad key: its controller button). Binding the key
    // an action already holds is fine; one held by another action is refused and changes nothing.
    BindResult bind(Action a, Key k);

    // One line "Throttle=Up,W,PadRB;Brake=..." and back. Parsing starts from the defaults and
    // takes each well-formed entry: one to kKeysPerAction keys and at most one controller button,
    // every one known and none reserved, the action named once. Any other entry is left out, its
    // action keeping its default, and is one fault in `faults`. An entry whose key another action
    // holds is left out too (the later of two entries, or the one against an action's default), until
    // no key serves two actions; so every action ends with at least one key or button.
    std::string serialize() const;
    static ActionMap parse(std::string_view text, std::vector<BindingFault>* faults = nullptr);

    bool operator==(const ActionMap&) const = default;

private:
    std::array<ActionBinding, kActionCount> bindings_{};
};

}  // namespace eng
