// The "Retry" action of the level: restart at once, as the panels' Restart does. Read in this one
// function, so that key rebinding can take it over as a named action.
#pragma once

#include <string_view>

#include "engine/core/input.h"

namespace game {

inline constexpr std::string_view kRetryAction = "Retry";

// Pressed this frame: the keys and button bound to eng::Action::Retry (R and the controller's left
// shoulder by default).
inline bool retryPressed(const eng::Input& input) { return input.actionDown(eng::Action::Retry); }

}  // namespace game
