// The scenery templates drawn in a window: tiles that draw their own baked copies of their meshes,
// and a cloud field overhead. Every draw must reach a live mesh, and the tiles must show.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/render/image_io.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "game/game_classes.h"
#include "game/scenery/clouds_generator.h"

namespace {

TEST(SceneryView, BakedTilesAndTheCloudFieldDraw) {
    eng::Log windowLog;
    windowLog.setEchoToStderr(false);
    eng::WindowDef def;
    def.width = 640;
    def.height = 360;
    def.vsync = false;
    auto created = eng::Window::create(def, windowLog);
    ASSERT_TRUE(created.window) << created.error;
    {
        eng::Engine engine(eng::EngineDef{TARVOLT_SOURCE_DIR "/assets", "", false});
        eng::provideServices(engine, eng::ServicesDef{created.window.get(), 0, true, true});
        game::registerGameClasses(engine);
        engine.scenes().setBuildList({"../tests/game/scenery/data/scenes/scenery_view.json"});
        ASSERT_TRUE(engine.scenes().loadNow(0));
        auto& render = engine.get<eng::RenderSystem>();
        for (int i = 0; i < 3; ++i) {
            engine.runFrame(1.0f / 50.0f);
            render.present();
        }
        engine.runFrame(1.0f / 50.0f);
        eng::PixelImage image;
        ASSERT_TRUE(render.renderer().readPixels({}, image));
        if (const char* shot = std::getenv("TARVOLT_SCENERY_SHOT"))
            eng::writePng(shot, image.width, image.height, image.rgba, true, engine.log());
        render.present();

        EXPECT_EQ(render.renderer().stats().skipped, 0) << "every own mesh was uploaded";
        EXPECT_NE(engine.scene().findPath("Arch/LeftPillar")->getComponent<eng::MeshRenderer>()->ownMeshIfAny(), nullptr);
        EXPECT_GT(engine.scene().findPath("Clouds")->getComponent<game::CloudsGenerator>()->cloudCount(), 0);
        // The stone of the arch and tower (grey, about as red as blue) against the blue sky.
        int stone = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = image.at(x, y);
                stone += std::abs(int(p[0]) - int(p[2])) < 30 && p[0] > 60 && p[0] < 230;
            }
        EXPECT_GT(stone, image.width * image.height / 50);
    }
    created.window.reset();
}

}  // namespace
