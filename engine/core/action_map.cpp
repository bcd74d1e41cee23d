/*
 * Holds the default bindings and turns an ActionMap into its saved line and back. Names, tokens
 * and bindings are all indexed by the Action value. Lookups go through bound() and actionOf(),
 * which treat Key::Unknown as an empty slot; bind() and parse() both use them to keep a key from
 * serving two actions. bind() changes one action or nothing, while parse() starts from the
 * defaults, reads all entries first and then applies them in line order.
 */
#include "engine/core/action_map.h"

#include <sstream>
#include <vector>

#include "engine/core/input.h"

namespace eng {

namespace {
constexpr const char* kNames[] = {"Throttle", "Brake", "Steer left", "Steer right", "Handbrake",
                                  "Boost", "Camera", "Pause", "Retry"};
constexpr const char* kTokens[] = {"Throttle", "Brake", "SteerLeft", "SteerRight", "Handbrake",
                                   "Boost", "Camera", "Pause", "Retry"};
// The tables are indexed by Action, so a new action without a name and a token fails the build
// here. The order of the rows is not checked and must follow the enum.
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
    // Empty slots hold Key::Unknown, so without this test actionOf(Key::Unknown) would name
    // Handbrake, whose second slot is empty by default.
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

BindResult ActionMap::bind(Action a, Key k) {
    if (k == Key::Unknown) return {false, std::nullopt, "That key cannot be bound"};
    if (reserved(k)) return {false, std::nullopt, std::string(keyName(k)) + " is kept for the menus"};
    if (auto other = actionOf(k); other && *other != a)
        return {false, other, std::string(keyName(k)) + " is already bound to " + actionName(*other)};
    ActionBinding& b = bindings_[static_cast<size_t>(a)];
    if (isPadKey(k)) {
        b.pad = k;
    } else {
        // A new keyboard key replaces both old ones and leaves the button: Throttle on Up, W and
        // PadUp, bound to a free key, ends with that key and PadUp.
        b.keys.fill(Key::Unknown);
        b.keys[0] = k;
    }
    return {true, std::nullopt, {}};
}

std::string ActionMap::serialize() const {
    std::string out;
    for (size_t i = 0; i < kActionCount; ++i) {
        if (i) out += ';';
        out += kTokens[i];
        out += '=';
        bool first = true;
        const ActionBinding& b = bindings_[i];
        // An action with nothing bound still writes its token and '=', which parse() reads back as
        // no keys rather than as the defaults.
        for (Key k : {b.keys[0], b.keys[1], b.pad}) {
            if (k == Key::Unknown) continue;
            if (!first) out += ',';
            out += keyName(k);
            first = false;
        }
    }
    return out;
}

ActionMap ActionMap::parse(std::string_view text, int* faults) {
    ActionMap map;
    int bad = 0;
    // Unbind everything named in the line first, so that swapped keys do not read as conflicts.
    struct Entry {
        Action action;
        std::vector<Key> keys;
    };
    std::vector<Entry> entries;
    std::stringstream in{std::string(text)};
    std::string item;
    while (std::getline(in, item, ';')) {
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        const auto action = eq == std::string::npos ? std::nullopt : actionFromToken(std::string_view(item).substr(0, eq));
        if (!action) {
            ++bad;
            continue;
        }
        Entry e{*action, {}};
        std::stringstream keys(item.substr(eq + 1));
        std::string name;
        bool ok = true;
        while (std::getline(keys, name, ',')) {
            const auto k = keyFromName(name);
            // One bad name drops the whole entry and counts once. The entry then clears nothing
            // below, so an action named nowhere else keeps its defaults.
            if (!k || reserved(*k)) ok = false;
            else e.keys.push_back(*k);
        }
        if (!ok) ++bad;
        else entries.push_back(std::move(e));
    }
    const ActionMap before = map;
    for (const Entry& e : entries) map.bindings_[static_cast<size_t>(e.action)] = {};
    // Giving Throttle S and Brake W works, since both were cleared; giving Throttle S alone is a
    // conflict, because Brake still holds S by default.
    for (const Entry& e : entries) {
        ActionBinding b{};
        size_t slot = 0;
        bool ok = true;
        for (Key k : e.keys) {
            const auto holder = map.actionOf(k);
            if (holder && *holder != e.action) ok = false;
            if (isPadKey(k)) b.pad = k;
            else if (slot < kKeysPerAction) b.keys[slot++] = k;
        }
        if (!ok) {
            ++bad;
            // If Throttle and then Brake ask for Down, Throttle gets it and Brake goes back to its
            // defaults less Down, which leaves S and PadDown.
            b = before.binding(e.action);
            for (Key& k : b.keys)
                if (map.actionOf(k)) k = Key::Unknown;
            if (map.actionOf(b.pad)) b.pad = Key::Unknown;
        }
        map.bindings_[static_cast<size_t>(e.action)] = b;
    }
    if (faults) *faults = bad;
    return map;
}

}  // namespace eng
