// A real level drawn in a window at Medium (shadows on): its cloud field shows, in a few instanced
// calls, and the shadow map is drawn with the very same calls whether the field is shown or not.
#include <memory>

#include <gtest/gtest.h>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "game/game_classes.h"
#include "game/scenery/clouds_generator.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

class LevelCloudsDrawn : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        windowLog_.setEchoToStderr(false);
        eng::WindowDef def;
        def.width = 640;
        def.height = 360;
        def.vsync = false;
        auto created = eng::Window::create(def, windowLog_);
        ASSERT_TRUE(created.window) << created.error;
        window_ = std::move(created.window);
        engine_ = std::make_unique<eng::Engine>(eng::EngineDef{TARVOLT_SOURCE_DIR "/assets", "", false});
        eng::provideServices(*engine_, eng::ServicesDef{window_.get(), 1, true, true});
        game::registerGameClasses(*engine_);
        engine_->scenes().setBuildList({"scenes/splash.json", "scenes/menu.json", "scenes/level.json"});
    }
    void TearDown() override {
        endEngine();  // before the window, whose GL context the renderer draws with
        window_.reset();
    }
    const eng::RenderStats& drawFrame() {
        auto& render = engine().get<eng::RenderSystem>();
        frames(1);
        render.present();
        return render.renderer().stats();
    }

    eng::Log windowLog_;
    std::unique_ptr<eng::Window> window_;
};

TEST_F(LevelCloudsDrawn, TheFieldDrawsInFewInstancedCallsAndNeverInTheShadowMap) {
    loadLevel(1);
    for (int i = 0; i < 5; ++i) drawFrame();
    const eng::RenderStats shown = drawFrame();
    eng::GameObject& field = engine().scene().findObjectOfType<game::CloudsGenerator>()->gameObject();
    field.setActive(false);
    const eng::RenderStats hidden = drawFrame();

    EXPECT_GT(shown.instances, 5) << "clouds are in view below the start";
    EXPECT_EQ(hidden.instances, 0);
    EXPECT_LE(shown.drawCalls - hidden.drawCalls, 4) << "one call for each of the two puffs, near and far";
    EXPECT_GT(shown.shadowDrawCalls, 0) << "Medium draws a shadow map";
    EXPECT_EQ(shown.shadowDrawCalls, hidden.shadowDrawCalls);
    EXPECT_EQ(shown.skipped, 0);

    // Far puffs draw their coarser mesh: all drawn near, the same field costs more triangles.
    field.setActive(true);
    const eng::RenderStats again = drawFrame();
    for (eng::MeshRenderer* mr : engine().scene().findObjectsOfType<eng::MeshRenderer>())
        if (mr->instanced) mr->farDistance = 0.0f;
    const eng::RenderStats allNear = drawFrame();
    EXPECT_GT(allNear.triangles - hidden.triangles, (again.triangles - hidden.triangles) * 5 / 4);

    // The same field made to cast does reach the shadow map: the check above can see a caster.
    for (eng::MeshRenderer* mr : engine().scene().findObjectsOfType<eng::MeshRenderer>())
        if (mr->instanced) mr->castShadows = true;
    const eng::RenderStats casting = drawFrame();
    EXPECT_GT(casting.shadowDrawCalls, shown.shadowDrawCalls);
}

}  // namespace
}  // namespace gametest
