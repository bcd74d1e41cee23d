// Each level's look as the player sees it: the real level scene drawn in a window for the first
// level (dawn) and a night level, from the same place at the start of the track. The sky the
// renderer draws follows the level's look, and the road still stands out from it at night.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/engine_setup.h"
#include "engine/render/image_io.h"
#include "engine/render/renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "game/game_classes.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

struct Mean {
    float r = 0, g = 0, b = 0;
    float luma() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

// Mean colour of a rectangle given in fractions of the screen from its top left.
Mean meanOf(const eng::PixelImage& im, float x0, float y0, float x1, float y1) {
    Mean m;
    int n = 0;
    for (int y = static_cast<int>(y0 * im.height); y < static_cast<int>(y1 * im.height); ++y)
        for (int x = static_cast<int>(x0 * im.width); x < static_cast<int>(x1 * im.width); ++x) {
            const uint8_t* p = im.at(x, im.height - 1 - y);
            m.r += p[0], m.g += p[1], m.b += p[2], ++n;
        }
    m.r /= static_cast<float>(n), m.g /= static_cast<float>(n), m.b /= static_cast<float>(n);
    return m;
}

// Where the start view shows sky and road (fractions of the screen from its top left, x0 y0 x1 y1):
// sky left of the banner, below the counters and above the horizon; the asphalt just left of the
// car, where the road ahead begins (nearer the camera a night road shows less of the moon).
constexpr float kSky[4] = {0.02f, 0.14f, 0.22f, 0.20f};
constexpr float kRoad[4] = {0.42f, 0.64f, 0.45f, 0.70f};

class LevelLookOnScreen : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        log_.setEchoToStderr(false);
        eng::WindowDef def;
        def.width = 640;
        def.height = 360;
        def.vsync = false;
        def.highDpi = false;
        auto created = eng::Window::create(def, log_);
        ASSERT_TRUE(created.window) << created.error;
        window_ = std::move(created.window);
    }
    void TearDown() override {
        endEngine();  // before the window, whose GL context it draws with
        window_.reset();
    }

    // The level's first frames at Low, as drawn.
    eng::PixelImage shoot(int level) {
        endEngine();
        engine_ = std::make_unique<eng::Engine>(eng::EngineDef{TARVOLT_SOURCE_DIR "/assets", "", false});
        eng::provideServices(*engine_, eng::ServicesDef{window_.get(), 0, true, true});
        game::registerGameClasses(*engine_);
        engine_->scenes().setBuildList({"scenes/splash.json", "scenes/menu.json", "scenes/level.json"});
        loadLevel(level);
        auto& render = engine().get<eng::RenderSystem>();
        for (int i = 0; i < 3; ++i) {
            frames(1);
            render.present();
        }
        frames(1);
        eng::PixelImage image;
        EXPECT_TRUE(render.renderer().readPixels({}, image));
        if (const char* dir = std::getenv("TARVOLT_LOOK_SHOTS"))
            eng::writePng(std::string(dir) + "/level" + std::to_string(level) + ".png", image.width, image.height, image.rgba, true,
                          engine().log());
        render.present();
        return image;
    }

    eng::Log log_;
    std::unique_ptr<eng::Window> window_;
};

TEST_F(LevelLookOnScreen, TheSkyFollowsTheLevelAndTheRoadReadsAtNight) {
    const eng::PixelImage dawn = shoot(0), night = shoot(10);
    ASSERT_GT(dawn.width, 0);
    ASSERT_GT(night.width, 0);
    const Mean dawnSky = meanOf(dawn, kSky[0], kSky[1], kSky[2], kSky[3]), nightSky = meanOf(night, kSky[0], kSky[1], kSky[2], kSky[3]);
    const Mean nightRoad = meanOf(night, kRoad[0], kRoad[1], kRoad[2], kRoad[3]);
    EXPECT_GT(dawnSky.luma(), nightSky.luma() + 60.0f) << "dawn is bright, the night dark";
    EXPECT_GT(dawnSky.r, dawnSky.b) << "a warm dawn sky";
    EXPECT_GT(nightSky.b, nightSky.r) << "a blue night sky";
    EXPECT_GT(nightRoad.luma(), nightSky.luma() + 15.0f) << "the moonlit road stands out from the night sky";
}

// Every level's start as drawn: the road beside the car stands apart from the sky band above the
// horizon, however dark or hazy the level's look.
TEST_F(LevelLookOnScreen, TheRoadStandsOutFromTheSkyInEveryLevel) {
    constexpr float kContrast = 25.0f;  // least difference of mean luma, 0..255
    for (int lv = 0; lv < 15; ++lv) {
        SCOPED_TRACE("level " + std::to_string(lv));
        const eng::PixelImage im = shoot(lv);
        ASSERT_GT(im.width, 0);
        const Mean sky = meanOf(im, kSky[0], kSky[1], kSky[2], kSky[3]), road = meanOf(im, kRoad[0], kRoad[1], kRoad[2], kRoad[3]);
        EXPECT_GT(std::abs(road.luma() - sky.luma()), kContrast) << "sky " << sky.luma() << ", road " << road.luma();
    }
}

}  // namespace
}  // namespace gametest
