// Command-line options of the executable, parsed with CLI11.
#pragma once

#include <functional>
#include <string>

namespace CLI {
class App;
}

namespace eng {

struct AppOptions {
    bool headless = false;       // no window: null renderer and audio, fixed frame length
    int frames = 0;              // frames to run; 0 runs until the game quits
    float frameSeconds = 1.0f / 60.0f;  // real seconds per frame when headless
    bool fixedFrames = false;    // a window also runs fixed frames of frameSeconds (repeatable screenshots)
    std::string assetsDir;       // data folder (scenes/, templates/ ...)
    std::string dataDir;         // saved store and log file
    std::string inputScript;     // a file of timed input (see InputScript)
    std::string screenshot;      // a PNG of the last frame is written here
    int scene = 0;               // the scene to open at
    int quality = -1;            // graphics quality 0 to 2; -1 keeps the saved or default one
    int width = 1280;            // window size in screen points
    int height = 720;
    bool vsync = true;
    bool fullscreen = false;
    bool echoLog = true;
};

// Adds the engine's options to `cli`, filling `out`.
void addEngineOptions(CLI::App& cli, AppOptions& out);

}  // namespace eng
