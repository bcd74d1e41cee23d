#include "game/menu/ui_handler.h"

namespace game {

int UIHandler::levelSelected = 0;

}  // namespace game
