// The menu's panel flow. For now it carries the level chosen on the level map, which the level
// scene reads; the panels themselves come with the menu.
#pragma once

#include "engine/core/component.h"

namespace game {

class UIHandler : public eng::Component {
public:
    static int levelSelected;  // 0-based index of the chosen level (process-wide)
};

}  // namespace game
