/*
 * Turns queued key, touch and click events into held, down and up flags for each key, and replays
 * text scripts through the same queue. beginFrame clears the edges and then applies the queue,
 * while applyQueuedKeys adds to the edges in the middle of a frame. InputScript::parse builds a
 * list of steps, which feed and feedKeys scan and queue as they fall due. Both only queue, so one
 * of the two Input calls must follow before a scripted key shows.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/core/decimal.h"
#include "engine/core/reflect.h"

namespace eng {

namespace {
// Indexed by the Key value, so the order must follow the enum. The assertion below checks only the
// number of names: two swapped names would still compile and give the wrong keys.
constexpr const char* kKeyNames[] = {
    "Unknown", "Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space", "Shift", "Escape", "Return", "Tab", "F11", "P", "C",
    "R", "M", "B", "E", "F", "G", "H", "I", "J", "K", "L", "N", "O", "Q", "T", "U", "V", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Ctrl", "Alt", "Backspace",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F12",
    "PadA", "PadB", "PadX", "PadY", "PadLB", "PadRB", "PadStart", "PadBack", "PadLS", "PadRS", "PadUp", "PadDown",
    "PadLeft", "PadRight"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    // Starts past slot 0, so the word "Unknown" is not found and a script cannot use it as a key.
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* keyName(Key k) {
    const auto i = static_cast<size_t>(k);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "Unknown";
}

// Holds only while the controller buttons form one block at the end of the enum; firstKeyDown
// splits its two loops at the same place.
bool isPadKey(Key k) { return k >= Key::PadA && k < Key::Count; }

bool Input::action(Action a) const {
    const ActionBinding& b = bindings_.binding(a);
    for (Key k : b.keys)
        if (k != Key::Unknown && key(k)) return true;
    return b.pad != Key::Unknown && key(b.pad);
}

bool Input::actionDown(Action a) const {
    const ActionBinding& b = bindings_.binding(a);
    for (Key k : b.keys)
        if (k != Key::Unknown && keyDown(k)) return true;
    return b.pad != Key::Unknown && keyDown(b.pad);
}

std::optional<Key> Input::firstKeyDown() const {
    // A controller button comes with the menu key it stands for (A with Return): the button is meant.
    for (size_t i = static_cast<size_t>(Key::PadA); i < static_cast<size_t>(Key::Count); ++i)
        if (down_[i]) return static_cast<Key>(i);
    // Among keyboard keys the enum order decides: Up and W pressed in one frame give Up.
    for (size_t i = 1; i < static_cast<size_t>(Key::PadA); ++i)
        if (down_[i]) return static_cast<Key>(i);
    return std::nullopt;
}

void Input::setAnalog(vec2 a) {
    analog_ = a;
    // Only a deflected stick ends touch play; setting a centred one leaves the flag as it was.
    if (a != vec2(0.0f)) touchActive_ = false;
}

void Input::apply(const InputEvent& e) {
    const size_t i = idx(e.key);
    if (e.kind == InputEvent::Kind::Touch) {
        touchActive_ = true;
    } else if (e.kind == InputEvent::Kind::Press) {
        touchActive_ = false;
        // A press repeated while the key is held makes no new edge. A press and release applied in
        // one frame leave down and up set but held false, so keyDown sees them and key does not.
        if (!held_[i]) down_[i] = true;
        held_[i] = true;
    } else if (e.kind == InputEvent::Kind::Release) {
        if (held_[i]) up_[i] = true;
        held_[i] = false;
    }
}

void Input::applyQueuedKeys() {
    std::erase_if(queued_, [this](const InputEvent& e) {
        if (e.kind == InputEvent::Kind::Click) return false;
        apply(e);
        return true;
    });
}

std::vector<std::string> Input::beginFrame() {
    // Edges go before the queue is applied, or last frame's would show again; held_ stays, as only
    // a press or release changes it.
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    std::vector<std::string> clicks;
    for (const auto& e : queued_) {
        if (e.kind == InputEvent::Kind::Click)
            clicks.push_back(e.path);
        else
            apply(e);
    }
    queued_.clear();
    return clicks;
}

InputScript InputScript::parse(std::string_view text) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so the reported number matches the text.
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo);
        // Cuts from the # to the line's end, so a click path cannot contain that sign.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string when, at, action, arg, extra;
        if (!(words >> when)) continue;
        // Exactly four words pass; a path with a space in it yields a fifth and is refused.
        if (!(words >> at >> action >> arg) || (words >> extra))
            throw DataError(where, "expected '<frame N|time T> <press|release|tap|click|touch> <key, path or screen>'" +
                                       (extra.empty() ? std::string() : ", got more words from '" + extra + "'"));
        Step step;
        if (when == "frame") {
            auto [p, ec] = std::from_chars(at.data(), at.data() + at.size(), step.frame);
            // The pointer test refuses trailing characters: "10x" parses as 10 but stops at the x.
            if (ec != std::errc() || p != at.data() + at.size() || step.frame < 0)
                throw DataError(where, "bad frame number '" + at + "'");
        } else if (when == "time") {
            step.atTime = true;
            const auto seconds = parseDecimal(at);
            if (!seconds || *seconds < 0.0)
                throw DataError(where, "bad time '" + at + "': expected seconds as a decimal number, 0 or more");
            step.time = *seconds;
        } else {
            throw DataError(where, "expected 'frame' or 'time', got '" + when + "'");
        }
        if (action == "click") {
            step.event = {InputEvent::Kind::Click, Key::Unknown, arg};
            script.steps_.push_back(step);
            continue;
        }
        if (action == "touch") {
            if (arg != "screen") throw DataError(where, "expected 'touch screen', got 'touch " + arg + "'");
            step.event = {InputEvent::Kind::Touch, Key::Unknown, {}};
            script.steps_.push_back(step);
            continue;
        }
        auto key = keyFromName(arg);
        if (!key) throw DataError(where, "unknown key '" + arg + "'");
        if (action != "press" && action != "tap" && action != "release")
            throw DataError(where, "unknown action '" + action + "'");
        // A tap is stored as a press with a flag; feed makes its release later.
        step.event = {action == "release" ? InputEvent::Kind::Release : InputEvent::Kind::Press, *key, {}};
        step.tap = action == "tap";
        script.steps_.push_back(step);
    }
    return script;
}

void InputScript::feed(Input& input, long long frame, double time, double keysUntil) {
    // The whole list is scanned, so steps need not be sorted by time; those due together are
    // queued in script order.
    for (auto& s : steps_) {
        if (s.done) continue;
        // A tap already pressed waits here. Pressed in frame 40 it has releaseAtFrame 41, so its
        // release is queued in frame 41 or at the first later call.
        if (s.releaseAtFrame >= 0) {
            if (frame < s.releaseAtFrame) continue;
            input.queue({InputEvent::Kind::Release, s.event.key, {}});
            s.done = true;
            ++next_;
            continue;
        }
        // A touch counts as a timed key here. With time 2.51 and keysUntil 2.49, a click set for
        // 2.5 is queued now, while a press set for 2.5 waits.
        const bool timedKey = s.atTime && s.event.kind != InputEvent::Kind::Click;
        if (!(s.atTime ? (timedKey ? keysUntil : time) >= s.time : frame >= s.frame)) continue;
        due(input, s, frame);
    }
}

void InputScript::feedKeys(Input& input, long long frame, double keysUntil) {
    // A pressed tap is not done yet, so the releaseAtFrame test is what keeps a later call from
    // pressing it again.
    for (auto& s : steps_)
        if (!s.done && s.releaseAtFrame < 0 && s.atTime && s.event.kind != InputEvent::Kind::Click && keysUntil >= s.time)
            due(input, s, frame);
}

void InputScript::due(Input& input, Step& s, long long frame) {
    input.queue(s.event);
    if (s.tap) {
        s.releaseAtFrame = frame + 1;
    } else {
        s.done = true;
        // Counts finished steps rather than pointing at one, since steps may finish out of order.
        ++next_;
    }
}

}  // namespace eng
