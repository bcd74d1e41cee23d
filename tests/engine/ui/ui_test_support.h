// Shared pieces of the UI tests: a component whose invocable methods record their calls, and an
// engine context with the UI classes registered and the fixture scenes of data/ in its build list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"

namespace uitest {

class Probe : public eng::Component {
public:
    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    void Level(int n) { calls.push_back("Level " + std::to_string(n)); }
    void Volume(float f);
    void Say(std::string s) { calls.push_back("Say " + s); }

    static void reflect(eng::Reflect<Probe>& r) {
        r.method("Ping", &Probe::Ping).method("Level", &Probe::Level).method("Volume", &Probe::Volume).method("Say", &Probe::Say);
    }
};

// Build list: 0 scenes/widgets.json, 1 scenes/showcase.json.
std::unique_ptr<eng::Engine> makeEngine();
// The real theme of the game's assets.
std::string themePath();

// A real 1280x720 window for the picture tests, without vsync; null with the reason in `error`.
std::unique_ptr<eng::Window> openTestWindow(eng::Log& log, const char* title, std::string& error);

// Input as a window would queue it, for the headless input tests.
eng::vec2 centreOf(eng::UiSystem& ui, eng::Engine& engine, const char* path);
void press(eng::UiSystem& ui, eng::vec2 at);
void release(eng::UiSystem& ui, eng::vec2 at);
void tap(eng::UiSystem& ui, eng::vec2 at);  // press and release, both before the next frame
// Pressed in one frame, released in the next.
void key(eng::Engine& engine, eng::Key k, const std::function<void()>& frame);

}  // namespace uitest
