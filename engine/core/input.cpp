#include "engine/core/input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/reflect.h"

namespace eng {

namespace {
constexpr const char* kKeyNames[] = {"Unknown", "Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space",
                                     "Shift", "Escape", "Return", "Tab", "F11", "P", "C", "R", "M"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* keyName(Key k) { return kKeyNames[static_cast<size_t>(k)]; }

void Input::apply(const InputEvent& e) {
    const size_t i = idx(e.key);
    if (e.kind == InputEvent::Kind::Press) {
        if (!held_[i]) down_[i] = true;
        held_[i] = true;
    } else if (e.kind == InputEvent::Kind::Release) {
        if (held_[i]) up_[i] = true;
        held_[i] = false;
    }
}

std::vector<std::string> Input::beginFrame() {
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
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo);
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string when, at, action, arg;
        if (!(words >> when)) continue;
        if (!(words >> at >> action >> arg))
            throw DataError(where, "expected '<frame N|time T> <press|release|tap|click> <key or path>'");
        Step step;
        if (when == "frame") {
            auto [p, ec] = std::from_chars(at.data(), at.data() + at.size(), step.frame);
            if (ec != std::errc() || p != at.data() + at.size() || step.frame < 0)
                throw DataError(where, "bad frame number '" + at + "'");
        } else if (when == "time") {
            step.atTime = true;
            auto [p, ec] = std::from_chars(at.data(), at.data() + at.size(), step.time);
            // A time that is not a finite count of seconds from the start would never fall due.
            if (ec != std::errc() || p != at.data() + at.size() || !std::isfinite(step.time) || step.time < 0.0)
                throw DataError(where, "bad time '" + at + "': expected seconds from 0");
        } else {
            throw DataError(where, "expected 'frame' or 'time', got '" + when + "'");
        }
        if (action == "click") {
            step.event = {InputEvent::Kind::Click, Key::Unknown, arg};
            script.steps_.push_back(step);
            continue;
        }
        auto key = keyFromName(arg);
        if (!key) throw DataError(where, "unknown key '" + arg + "'");
        if (action != "press" && action != "tap" && action != "release")
            throw DataError(where, "unknown action '" + action + "'");
        step.event = {action == "release" ? InputEvent::Kind::Release : InputEvent::Kind::Press, *key, {}};
        step.tap = action == "tap";
        script.steps_.push_back(step);
    }
    return script;
}

void InputScript::feed(Input& input, long long frame, double time) {
    for (auto& s : steps_) {
        if (s.done) continue;
        if (s.releaseAtFrame >= 0) {
            if (frame < s.releaseAtFrame) continue;
            input.queue({InputEvent::Kind::Release, s.event.key, {}});
            s.done = true;
            ++next_;
            continue;
        }
        if (!(s.atTime ? time >= s.time : frame >= s.frame)) continue;
        input.queue(s.event);
        if (s.tap) {
            s.releaseAtFrame = frame + 1;
        } else {
            s.done = true;
            ++next_;
        }
    }
}

}  // namespace eng
