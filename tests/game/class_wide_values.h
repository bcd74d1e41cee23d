// The game's class-wide values outlive an engine, as they outlive a scene load in the game; test
// fixtures put them back to their process-start values around each engine they make.
#pragma once

#include "game/level/gameplay_handler.h"
#include "game/menu/menu_loading_screen.h"
#include "game/menu/ui_handler.h"
#include "game/services/ad_initialize.h"

namespace gametest {

inline void resetClassWideValues() {
    game::UIHandler::levelSelected = 0;
    game::GameplayHandler::fromNextGButton = false;
    game::GameplayHandler::fromNextLButton = false;
    game::MenuLoadingScreen::escapeStatus = true;
    game::adInitialize::initializeOnce = true;
}

}  // namespace gametest
