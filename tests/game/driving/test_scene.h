// A test scene of the game played headless: the real assets, real Bullet, and one scene file from
// a test's data folder, loaded as scene 0. Header only; shared by the driving and scenery tests.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/game_classes.h"

namespace gametest {

class TestScene {
public:
    static constexpr float kFrame = 1.0f / 50.0f;  // one physics step a frame at time scale 1

    // `scene` is relative to the repository ("tests/game/driving/data/scenes/x.json").
    explicit TestScene(const std::string& scene) {
        engine_ = std::make_unique<eng::Engine>(eng::EngineDef{TARVOLT_SOURCE_DIR "/assets", "", false});
        eng::provideServices(*engine_, eng::ServicesDef{nullptr, -1, true, true});
        game::registerGameClasses(*engine_);
        engine_->scenes().setBuildList({"../" + scene});
        reload();
    }
    void reload() {
        if (!engine_->scenes().loadNow(0)) throw std::runtime_error("the test scene did not load");
    }

    eng::Engine& engine() const { return *engine_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->runFrame(kFrame);
    }
    // Frames until `seconds` of game time have passed.
    void runGame(double seconds) {
        const double end = engine_->time().time + seconds;
        while (engine_->time().time < end - 1e-9) engine_->runFrame(kFrame);
    }
    eng::GameObject& object(std::string_view path) const {
        if (auto* go = engine_->scene().findPath(path)) return *go;
        throw std::runtime_error("no object at " + std::string(path));
    }
    bool shown(std::string_view path) const { return object(path).activeInHierarchy(); }
    template <class C>
    C& component(std::string_view path) const {
        if (auto* c = object(path).getComponent<C>()) return *c;
        throw std::runtime_error("no such component on " + std::string(path));
    }
    // Puts the object at `path` (a body) at `where`, at rest, upright and facing +z.
    void teleport(std::string_view path, eng::vec3 where) {
        object(path).transform().setPositionAndRotation(where, eng::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto& rb = component<eng::Rigidbody>(path);
        rb.setVelocity(eng::vec3(0.0f));
        rb.setAngularVelocity(eng::vec3(0.0f));
    }
    // Gives the next frame one scripted input step ("tap Space", "press Space") and runs it.
    void act(std::string_view action) {
        engine_->setInputScript(eng::InputScript::parse("frame " + std::to_string(engine_->time().frameCount + 1) + " " +
                                                        std::string(action)));
        frames(1);
    }
    int logged(std::string_view line) const {
        int n = 0;
        for (const auto& l : engine_->log().lines()) n += l == line;
        return n;
    }

private:
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace gametest
