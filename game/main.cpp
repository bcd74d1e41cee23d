// Tarvolt: registers the game's components and hands over to the engine's main loop.
#include "engine/app/application.h"
#include "game/game_classes.h"

int main(int argc, char** argv) {
    eng::GameDef def;
    def.title = "Tarvolt";
    def.buildList = {"scenes/splash.json", "scenes/menu.json", "scenes/level.json"};
    def.registerClasses = game::registerGameClasses;
    return eng::runApp(argc, argv, def);
}
