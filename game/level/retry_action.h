// The "Retry" action of the level: restart at once, as the panels' Restart does. Read in this one
// function, so that key rebinding can take it over as a named action.
#pragma once

#include <string_view>

#include "engine/core/input.h"

namespace game {

inline constexpr std::string_view kRetryAction = "Retry";

// Pressed this frame: key R, or the controller's left shoulder (which arrives as R).
inline bool retryPressed(const eng::Input& input) { return input.keyDown(eng::Key::R); }

}  // namespace game
