// A scene file that loads is woken and played for a few frames headless, then thrown away with
// its survivors: values the loader accepts must not crash the components that use them.
#include "engine/core/scene_loader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::gameEngine();
    std::vector<std::unique_ptr<eng::GameObject>> objects;
    try {
        eng::SceneLoader loader(engine, "fuzz.json");
        objects = loader.buildScene(eng::parseJsonText(fuzz::text(data, size)));
    } catch (const eng::DataError&) {
        return 0;
    }
    engine.scene().adopt(std::move(objects), nullptr);
    for (int frame = 0; frame < 3; ++frame) engine.runFrame(1.0f / 60.0f);
    std::vector<eng::GameObject*> roots;
    for (const auto& go : engine.scene().objects())
        if (!go->parent()) roots.push_back(go.get());
    for (eng::GameObject* go : roots) engine.scene().destroy(*go);
    engine.scene().deleteDestroyed();
    engine.log().clear();
    return 0;
}
