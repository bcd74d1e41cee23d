#include "game/menu/menu_quick_start.h"

#include "engine/core/engine.h"
#include "game/level/gameplay_handler.h"
#include "game/menu/ui_handler.h"

namespace game {

void MenuQuickStart::Start() {
    // The level's "Home" and "Next" flags are the menu's to consume.
    GameplayHandler::fromNextGButton = false;
    GameplayHandler::fromNextLButton = false;
    engine().time().timeScale = 1.0f;
}

void MenuQuickStart::StartLevel(int level) {
    UIHandler::levelSelected = level;
    engine().scenes().loadScene(levelScene);
}

}  // namespace game
