// Rules of keyboard and game-controller focus: which widget the arrows move to, and Tab order.
// Pure functions over the boxes of the usable widgets, in hierarchy order.
#pragma once

#include <span>

#include "engine/ui/ui_layout.h"

namespace eng {

enum class NavDirection { Left, Right, Up, Down };

// The widget an arrow moves to from `current`: the nearest whose centre lies that way, a sideways
// offset counting double; `current` when none lies that way, 0 when nothing is focused yet
// (`current` -1), -1 when `boxes` is empty.
int spatialFocus(std::span<const UiBox> boxes, int current, NavDirection dir);
// The next (`step` 1) or previous (-1) widget in order, wrapping; 0 or the last from nothing.
int cycleFocus(int count, int current, int step);

}  // namespace eng
