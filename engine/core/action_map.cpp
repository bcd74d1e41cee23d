/*
 * Holds the keys and controller button of each action, changes them one at a time, and turns the
 * whole table into a line of text and back. The rule behind it all is that no key serves two
 * actions: bind refuses a key held elsewhere, and parse drops entries until no clash is left. Text
 * that parse cannot use never fails the load; the action falls back to its default and a fault
 * says why. Both tables of names and the bindings are indexed by the value of Action.
 */
#include "engine/core/action_map.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/core/input.h"

namespace eng {

namespace {
// Used in messages, while kTokens is what serialize writes and parse matches. Changing a token
// makes text saved with the old one name no action.
constexpr const char* kNames[] = {"Throttle", "Brake", "Steer left", "Steer right", "Handbrake",
                                  "Boost", "Camera", "Pause", "Retry"};
constexpr const char* kTokens[] = {"Throttle", "Brake", "SteerLeft", "SteerRight", "Handbrake",
                                   "Boost", "Camera", "Pause", "Retry"};
// Checks the counts only; the order of both tables must follow the enum by hand.
static_assert(std::size(kNames) == kActionCount && std::size(kTokens) == kActionCount);

// Escape is the back key of every screen and F11 the window's fullscreen switch: neither may drive.
bool reserved(Key k) { return k == Key::Escape || k == Key::F11; }

std::optional<Action> actionFromToken(std::string_view t) {
    for (size_t i = 0; i < kActionCount; ++i)
        if (t == kTokens[i]) return static_cast<Action>(i);
    return std::nullopt;
}
}  // namespace

const char* actionName(Action a) { return kNames[static_cast<size_t>(a)]; }
const char* actionToken(Action a) { return kTokens[static_cast<size_t>(a)]; }

// No key may appear under two actions here: parse falls back on these bindings and cannot settle a
// clash between two defaults.
ActionMap::ActionMap() {
    auto set = [&](Action a, Key k1, Key k2, Key pad) { bindings_[static_cast<size_t>(a)] = {{k1, k2}, pad}; };
    set(Action::Throttle, Key::Up, Key::W, Key::PadUp);
    set(Action::Brake, Key::Down, Key::S, Key::PadDown);
    set(Action::SteerLeft, Key::Left, Key::A, Key::PadLeft);
    set(Action::SteerRight, Key::Right, Key::D, Key::PadRight);
    set(Action::Handbrake, Key::Space, Key::Unknown, Key::PadX);
    set(Action::Boost, Key::Shift, Key::Unknown, Key::PadRB);
    set(Action::Camera, Key::C, Key::Unknown, Key::PadY);
    set(Action::Pause, Key::P, Key::Unknown, Key::PadStart);
    set(Action::Retry, Key::R, Key::Unknown, Key::PadLB);
}

ActionMap ActionMap::defaults() { return ActionMap(); }

bool ActionMap::bound(Action a, Key k) const {
    // Empty slots hold Unknown, so without this test Unknown would count as bound to Handbrake,
    // whose second slot is empty.
    if (k == Key::Unknown) return false;
    const ActionBinding& b = binding(a);
    for (Key bk : b.keys)
        if (bk == k) return true;
    return b.pad == k;
}

std::optional<Action> ActionMap::actionOf(Key k) const {
    for (size_t i = 0; i < kActionCount; ++i)
        if (bound(static_cast<Action>(i), k)) return static_cast<Action>(i);
    return std::nullopt;
}

// A refusal changes nothing, and if another action holds the key it is returned so that the caller
// can name it. A key the action already holds is accepted.
BindResult ActionMap::bind(Action a, Key k) {
    if (k == Key::Unknown) return {false, std::nullopt, "That key cannot be bound"};
    if (reserved(k)) return {false, std::nullopt, std::string(keyName(k)) + " is kept for the menus"};
    if (auto other = actionOf(k); other && *other != a)
        return {false, other, std::string(keyName(k)) + " is already bound to " + actionName(*other)};
    ActionBinding& b = bindings_[static_cast<size_t>(a)];
    if (isPadKey(k)) {
        b.pad = k;
    } else {
        // A new keyboard key replaces both old ones but leaves the button: binding Up to Throttle
        // drops W and keeps PadUp.
        b.keys.fill(Key::Unknown);
        b.keys[0] = k;
    }
    return {true, std::nullopt, {}};
}

// Writes entries such as SteerLeft=key,key,button joined by semicolons, skipping empty slots. Key
// names must hold no comma or semicolon, or parse would split them.
std::string ActionMap::serialize() const {
    std::string out;
    for (size_t i = 0; i < kActionCount; ++i) {
        if (i) out += ';';
        out += kTokens[i];
        out += '=';
        bool first = true;
        const ActionBinding& b = bindings_[i];
        for (Key k : {b.keys[0], b.keys[1], b.pad}) {
            if (k == Key::Unknown) continue;
            if (!first) out += ',';
            out += keyName(k);
            first = false;
        }
    }
    return out;
}

// An entry replaces its action's whole binding, so one that lists only keys leaves the action
// without a button. `faults`, if given, is overwritten, with an empty list when all went well.
ActionMap ActionMap::parse(std::string_view text, std::vector<BindingFault>* faults) {
    std::vector<BindingFault> found;
    // The well-formed entries, in the line's order.
    struct Entry {
        Action action;
        std::string text;
        ActionBinding binding;
        bool taken = true;
    };
    std::vector<Entry> entries;
    std::array<bool, kActionCount> named{}, twice{};
    std::stringstream in{std::string(text)};
    std::string item;
    while (std::getline(in, item, ';')) {
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        if (eq == std::string::npos) {
            found.push_back({std::nullopt, item, "is not an action=keys entry"});
            continue;
        }
        const std::string token = item.substr(0, eq);
        const auto action = actionFromToken(token);
        if (!action) {
            found.push_back({std::nullopt, item, "names no action (\"" + token + "\")"});
            continue;
        }
        if (named[static_cast<size_t>(*action)]) {
            // Which of the two was meant cannot be told: the action keeps its default.
            found.push_back({action, item, "names the action a second time"});
            twice[static_cast<size_t>(*action)] = true;
            continue;
        }
        // Set before the keys are read, so a second entry counts as a repeat even if the first
        // proves malformed.
        named[static_cast<size_t>(*action)] = true;

        const std::string list = item.substr(eq + 1);
        ActionBinding b{};
        size_t keys = 0, pads = 0;
        std::string problem = list.empty() ? "has no key" : "";
        // `<=` lets a trailing comma yield one last empty name; without a comma, `from` ends at
        // size + 1 and stops the loop.
        for (size_t from = 0; problem.empty() && from <= list.size();) {
            const size_t comma = std::min(list.find(',', from), list.size());
            const std::string name = list.substr(from, comma - from);
            from = comma + 1;
            const auto k = keyFromName(name);
            if (!k) problem = "names no key (\"" + name + "\")";
            else if (reserved(*k)) problem = std::string(keyName(*k)) + " is kept for the menus";
            else if (isPadKey(*k) && pads++ == 0) b.pad = *k;
            else if (!isPadKey(*k) && keys < kKeysPerAction) b.keys[keys++] = *k;
            else if (isPadKey(*k)) problem = "holds more than one controller button";
            else problem = "holds more than " + std::to_string(kKeysPerAction) + " keys";
        }
        if (!problem.empty()) found.push_back({action, item, problem});
        else entries.push_back({*action, item, b});
    }
    // Done before any entryOf call, because the pointers it returns must stay valid and in line
    // order.
    std::erase_if(entries, [&](const Entry& e) { return twice[static_cast<size_t>(e.action)]; });

    // Taken entries bind their action, the rest keep the defaults; while a key serves two actions,
    // the later entry of the two (or the entry against a default) is left out.
    const ActionMap defaults;
    ActionMap map;
    auto entryOf = [&](size_t action) -> Entry* {
        for (Entry& e : entries)
            if (e.taken && static_cast<size_t>(e.action) == action) return &e;
        return nullptr;
    };
    // Each round rebuilds the map and drops at most one entry, so it ends. Restarting matters
    // because a restored default can clash anew: with Throttle=C;Camera=P;Pause=C, Pause goes
    // first, its default P then ousts Camera, and Camera's default C ousts Throttle.
    for (bool settled = false; !settled;) {
        settled = true;
        for (size_t a = 0; a < kActionCount; ++a) {
            const Entry* e = entryOf(a);
            map.bindings_[a] = e ? e->binding : defaults.bindings_[a];
        }
        for (size_t a = 0; a < kActionCount && settled; ++a) {
            const ActionBinding& b = map.bindings_[a];
            for (Key k : {b.keys[0], b.keys[1], b.pad}) {
                if (k == Key::Unknown) continue;
                size_t other = kActionCount;
                for (size_t o = 0; o < kActionCount && other == kActionCount; ++o)
                    if (o != a && map.bound(static_cast<Action>(o), k)) other = o;
                if (other == kActionCount) continue;
                Entry* mine = entryOf(a);
                Entry* theirs = entryOf(other);
                // Entries lie in one vector, so the higher address is the later entry.
                Entry* out = !mine ? theirs : !theirs ? mine : (mine < theirs ? theirs : mine);
                if (!out) continue;  // two defaults: they share no key, so this never happens
                const size_t holder = out == mine ? other : a;
                out->taken = false;
                found.push_back({out->action, out->text,
                                 std::string(keyName(k)) + " is bound to " + actionName(static_cast<Action>(holder))});
                settled = false;
                break;
            }
        }
    }
    if (faults) *faults = std::move(found);
    return map;
}

}  // namespace eng
