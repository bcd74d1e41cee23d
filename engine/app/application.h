// The main loop: parses the command line, builds the engine context with its services, opens the
// window (or runs headless), loads the first scene and runs frames until the game quits or the
// frame count is reached. The executable's main hands over here with the game's part.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/app_options.h"

namespace CLI {
class App;
}

namespace eng {

class Engine;

struct GameDef {
    std::string title = "Tarvolt";
    std::string version;                                     // the line --version prints ("tarvolt 1.2.0"); empty: no --version
    std::vector<std::string> buildList;                      // scene files by index, relative to the assets
    std::function<void(Engine&)> registerClasses;            // the game's component classes
    std::function<void(CLI::App&)> addOptions;               // the game's own command-line options
    std::function<int(Engine&)> beforeFirstScene;            // after the services exist; a non-zero result
                                                             // ends the run with that exit code before any
                                                             // scene (the game has said why)
    std::function<int(int requested)> firstScene;            // the scene to open at, given --scene
    std::function<bool(Engine&)> finished;                   // true ends the run (a headless drive's outcome)
    std::function<bool()> endsByItself;                      // the options ask for a run that reaches `finished`
    std::function<bool()> keepsNothing;                      // the options ask for a run that reads the saved
                                                             // store but writes nothing to it
    std::function<int(Engine&)> atExit;                      // before the engine goes, e.g. a final report; a
                                                             // non-zero result is the exit code
};

// Returns the process exit code: 0 (also after --help or --version), 1 no window, 2 bad options or
// script, 3 the first scene or a data file read before it did not load, 128 + the signal when SIGINT or SIGTERM ended the run
// (after the store and log were flushed).
int runApp(int argc, char** argv, const GameDef& game);

// The headless run summary: frames, game seconds and a hash of every object's placement, so two
// runs with the same input can be compared.
std::string runSummary(Engine& engine);

}  // namespace eng
