#include "game/game_classes.h"

#include "engine/core/engine.h"

namespace game {

void registerGameClasses(eng::Engine&) {}

}  // namespace game
