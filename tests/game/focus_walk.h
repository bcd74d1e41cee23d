// Walks the keyboard focus of a scene with Tab, as a player does, and tells where it rested. For
// the play-mode fixtures of tests/game (any with act() and engine()).
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace gametest {

inline std::string focusedPath(const eng::Engine& engine) {
    const eng::Selectable* s = engine.get<eng::UiSystem>().focused();
    return s ? s->gameObject().path() : "";
}

// The widgets `taps` presses of Tab rest on, in the order first met ("" when nothing took it).
template <class Fixture>
std::vector<std::string> tabWalk(Fixture& f, int taps) {
    std::vector<std::string> met;
    std::set<std::string> seen;
    for (int i = 0; i < taps; ++i) {
        f.act("tap Tab");
        const std::string at = focusedPath(f.engine());
        if (seen.insert(at).second) met.push_back(at);
    }
    return met;
}

// The paths of `met` that lie under none of `roots`.
inline std::vector<std::string> outside(const std::vector<std::string>& met, const std::vector<std::string>& roots) {
    std::vector<std::string> out;
    for (const auto& path : met) {
        bool in = false;
        for (const auto& root : roots) in = in || path == root || path.starts_with(root + "/");
        if (!in) out.push_back(path);
    }
    return out;
}

}  // namespace gametest
