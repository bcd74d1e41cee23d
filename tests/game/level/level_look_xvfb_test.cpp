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
    // Sky left of the banner and below the counters; road beside the car, left of the speedometer.
    const Mean dawnSky = meanOf(dawn, 0.02f, 0.16f, 0.22f, 0.26f), nightSky = meanOf(night, 0.02f, 0.16f, 0.22f, 0.26f);
    const Mean nightRoad = meanOf(night, 0.36f, 0.76f, 0.41f, 0.83f);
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
        const Mean sky = meanOf(im, 0.02f, 0.16f, 0.22f, 0.26f), road = meanOf(im, 0.36f, 0.76f, 0.41f, 0.83f);
        EXPECT_GT(std::abs(road.luma() - sky.luma()), kContrast) << "sky " << sky.luma() << ", road " << road.luma();
    }
}

}  // namespace
}  // namespace gametest
