/*
 * Builds the engine that the UI tests run on and turns simple gestures into queued input. Pointer
 * helpers only queue events, which take effect when the test runs a frame, while key runs its two
 * frames itself through the callback it is given.
 */
#include "ui_test_support.h"

#include <cstdio>

#include "engine/core/scene_manager.h"
#include "engine/ui/ui_components.h"

namespace uitest {

void Probe::Volume(float f) {
    char buf[32];
    // Two fixed decimals give text that tests can compare exactly: 0.8 becomes "Volume 0.80".
    std::snprintf(buf, sizeof buf, "%.2f", f);
    calls.push_back(std::string("Volume ") + buf);
}

std::unique_ptr<eng::Engine> makeEngine() {
    auto engine = std::make_unique<eng::Engine>(eng::EngineDef{TARVOLT_SOURCE_DIR "/tests/engine/ui/data", "", false});
    eng::registerUiComponents(engine->classes());
    engine->classes().add<Probe>("Probe");
    engine->scenes().setBuildList({"scenes/widgets.json", "scenes/showcase.json"});
    return engine;
}

std::string themePath() { return TARVOLT_SOURCE_DIR "/assets/ui/theme.json"; }

eng::vec2 centreOf(eng::UiSystem& ui, eng::Engine& engine, const char* path) {
    // The system must already hold a box for the object, so call this after a layout.
    return ui.boxOf(engine.scene().require(path))->center();
}

void press(eng::UiSystem& ui, eng::vec2 at) { ui.queuePointer({eng::PointerEvent::Kind::Down, at}); }
void release(eng::UiSystem& ui, eng::vec2 at) { ui.queuePointer({eng::PointerEvent::Kind::Up, at}); }

void tap(eng::UiSystem& ui, eng::vec2 at) {
    press(ui, at);
    release(ui, at);
}

void key(eng::Engine& engine, eng::Key k, const std::function<void()>& frame) {
    engine.input().queue({eng::InputEvent::Kind::Press, k, {}});
    frame();
    engine.input().queue({eng::InputEvent::Kind::Release, k, {}});
    frame();
}

std::unique_ptr<eng::Window> openTestWindow(eng::Log& log, const char* title, std::string& error) {
    log.setEchoToStderr(false);
    eng::WindowDef def;
    def.title = title;
    def.highDpi = false;
    def.vsync = false;
    auto created = eng::Window::create(def, log);
    error = created.error;
    // The window is a member of a local result, which a return does not move by itself, so the
    // move is spelled out.
    return std::move(created.window);
}

}  // namespace uitest
