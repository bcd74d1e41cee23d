// The world is drawn the way round it is: through the game's own path (a Camera component, the
// RenderSystem, the GL renderer) a box at +X shows on the right of the frame for a camera facing
// +Z, one above shows at the top, and the faces towards the camera are the ones drawn. A
// screenshot keeps it the same way round.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image_io.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Blob {
    int pixels = 0;
    glm::vec2 centre{0.0f};  // window pixels, y up from the bottom as read back
    float meanLevel = 0.0f;  // mean of the dominant channel, 0..1
};

// Pixels whose channel `c` clearly dominates the other two.
Blob find(const eng::PixelImage& img, int c) {
    Blob b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            if (p[c] < 80 || p[(c + 1) % 3] * 2 > p[c] || p[(c + 2) % 3] * 2 > p[c]) continue;
            ++b.pixels;
            b.centre += glm::vec2(x, y);
            b.meanLevel += float(p[c]) / 255.0f;
        }
    if (b.pixels) b.centre /= float(b.pixels), b.meanLevel /= float(b.pixels);
    return b;
}

class ViewHandedness : public testing::Test {
protected:
    void SetUp() override {
        log.setEchoToStderr(false);
        eng::WindowDef def;
        def.width = 480;
        def.height = 270;
        def.vsync = false;
        created = eng::Window::create(def, log);
        ASSERT_NE(created.window, nullptr) << created.error;
        engine = std::make_unique<eng::Engine>(eng::EngineDef{"", "", false});
        render = std::make_unique<eng::RenderSystem>(*engine, std::make_unique<eng::GlRenderer>(log, eng::Quality::Medium),
                                                     created.window.get());
        eng::Scene& scene = engine->scene();
        // A grey sky, so that nothing but the boxes is strongly red, green or blue, and a dim grey
        // ambient, so that sunlit faces stand out from the others.
        look = &scene.createObject("Look").addComponent<eng::RenderSettings>();
        look->skyTop = look->skyHorizon = look->skyBottom = look->fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
        look->ambientSky = look->ambientGround = {0.3f, 0.3f, 0.3f, 1.0f};
        look->sunDirection = {0.0f, 0.5f, -1.0f};  // behind a camera facing +Z: the faces it sees are lit
        box("Red", {3, 0, 0}, {0.9f, 0.1f, 0.1f, 1.0f});
        box("Blue", {-3, 0, 0}, {0.1f, 0.1f, 0.9f, 1.0f});
        box("Green", {0, 3, 0}, {0.1f, 0.9f, 0.1f, 1.0f});
        cameraObject = &scene.createObject("Camera");
        cameraObject->addComponent<eng::Camera>();
    }
    void TearDown() override {
        render.reset();
        engine.reset();
        created.window.reset();
    }

    void box(const std::string& name, eng::vec3 at, eng::Color color) {
        eng::GameObject& go = engine->scene().createObject(name);
        go.transform().setPosition(at);
        auto& mr = go.addComponent<eng::MeshRenderer>();
        mr.mesh.size = eng::vec3(2.0f);
        eng::MaterialDesc m;
        m.color = color;
        m.specular = 0.0f;
        mr.setMaterials({m});
    }

    // One frame as the game draws it; `screenshot` names a PNG written on presenting it.
    eng::PixelImage frame(const std::string& screenshot = "") {
        if (!screenshot.empty()) render->requestScreenshot(screenshot);
        render->render();
        eng::PixelImage img;
        EXPECT_TRUE(render->renderer().readPixels({}, img));
        render->present();
        return img;
    }

    eng::Log log;
    eng::Window::Created created;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::RenderSystem> render;
    eng::RenderSettings* look = nullptr;
    eng::GameObject* cameraObject = nullptr;
};

TEST_F(ViewHandedness, PlusXIsOnTheRightOfTheFrameAndPlusYAtTheTop) {
    cameraObject->transform().setPosition({0, 0, -10});  // facing +Z, the objects' forward
    const std::string path = testing::TempDir() + "view_handedness.png";
    const eng::PixelImage img = frame(path);
    ASSERT_EQ(img.width, 480);
    const float middleX = float(img.width) / 2.0f, middleY = float(img.height) / 2.0f;
    const Blob red = find(img, 0), green = find(img, 1), blue = find(img, 2);
    for (const Blob& b : {red, green, blue}) ASSERT_GT(b.pixels, 400) << "every box is in view";
    EXPECT_GT(red.centre.x, middleX + 60.0f) << "the box at +X is on the right";
    EXPECT_LT(blue.centre.x, middleX - 60.0f) << "the box at -X is on the left";
    EXPECT_GT(green.centre.y, middleY + 30.0f) << "the box at +Y is at the top";
    EXPECT_NEAR(green.centre.x, middleX, 4.0f);
    // The faces towards the camera are the sunlit ones; culling the wrong side would show the
    // unlit insides of the far faces instead.
    EXPECT_GT(red.meanLevel, 0.9f);
    EXPECT_GT(blue.meanLevel, 0.9f);

    const eng::TextureData png = eng::loadImageFile(path, log);
    const eng::PixelImage saved{png.width, png.height, png.rgba};  // rows top first: only x is compared
    EXPECT_GT(find(saved, 0).centre.x, middleX + 60.0f) << "+X on the right of the saved picture too";
    EXPECT_LT(find(saved, 2).centre.x, middleX - 60.0f);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().back());
}

TEST_F(ViewHandedness, TurnedRoundTheCameraSeesPlusXOnItsLeft) {
    cameraObject->transform().setPositionAndRotation({0, 0, 10}, eng::eulerDegrees({0, 180, 0}));
    look->sunDirection = {0.0f, 0.5f, 1.0f};
    const eng::PixelImage img = frame();
    const Blob red = find(img, 0), blue = find(img, 2);
    ASSERT_GT(red.pixels, 400);
    ASSERT_GT(blue.pixels, 400);
    EXPECT_LT(red.centre.x, float(img.width) / 2.0f - 60.0f) << "facing -Z, its right is -X";
    EXPECT_GT(blue.centre.x, float(img.width) / 2.0f + 60.0f);
}

}  // namespace
