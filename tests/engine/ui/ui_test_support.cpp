#include "ui_test_support.h"

#include <cstdio>

#include "engine/core/scene_manager.h"
#include "engine/ui/ui_components.h"

namespace uitest {

void Probe::Volume(float f) {
    char buf[32];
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

}  // namespace uitest
