// The game's component classes, registered with the engine's class table by name.
#pragma once

namespace eng {
class Engine;
}

namespace game {

void registerGameClasses(eng::Engine& engine);

}  // namespace game
