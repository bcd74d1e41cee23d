// A template file: parsed and built into an instance's objects (nested templates are the game's own).
#include "engine/core/scene_loader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::gameEngine();
    try {
        eng::SceneLoader loader(engine, "fuzz.json");
        const auto objects = loader.buildTemplate(eng::parseJsonText(fuzz::text(data, size)));
    } catch (const eng::DataError&) {
    }
    return 0;
}
