// The driving controls of the real level scene drawn in a window over a white background, as over a
// sheet of cloud: each control's backing must still stand out from the white around its glyph.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/render/image_io.h"
#include "engine/render/window.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/vehicle_controls.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

constexpr const char* kControls = "Canvas/GameplayPanel/DriveControls";

struct Rgb {
    int r, g, b;
};

int distanceFromWhite(Rgb c) { return (255 - c.r) + (255 - c.g) + (255 - c.b); }

class ControlsOverCloud : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        windowLog_.setEchoToStderr(false);
        eng::WindowDef def;
        def.title = "controls over cloud";
        def.highDpi = false;
        def.vsync = false;
        auto created = eng::Window::create(def, windowLog_);
        ASSERT_TRUE(created.window) << created.error;
        window_ = std::move(created.window);
        makeEngine();
        ASSERT_TRUE(ui().attachWindow(window_->sdlWindow(), window_->glContext()));
        loadLevel(0);
        act("touch screen");  // the controls are a touch player's
    }
    void TearDown() override {
        endEngine();  // before the window, whose GL context the UI draws with
        window_.reset();
    }

    eng::UiSystem& ui() const { return engine().get<eng::UiSystem>(); }
    eng::UiBox box(const std::string& path) const { return *ui().boxOf(object(path)); }

    // One frame of the UI alone (the level runs headless: no 3D), over white.
    void frame() {
        SDL_GL_GetDrawableSize(window_->sdlWindow(), &w_, &h_);
        glViewport(0, 0, w_, h_);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        frames(1);
        rgba_.resize(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
        SDL_GL_SwapWindow(window_->sdlWindow());
    }
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(h_ - 1 - y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }
    // The share of the pixels in the ring from `inner` to `outer` (fractions of the box's half
    // side) about the box's centre that lie far from white.
    float darkShare(const eng::UiBox& b, float inner, float outer) const {
        const eng::vec2 c = b.center();
        const float half = std::min(b.width(), b.height()) * 0.5f;
        int all = 0, dark = 0;
        for (int y = static_cast<int>(c.y - half); y <= static_cast<int>(c.y + half); ++y)
            for (int x = static_cast<int>(c.x - half); x <= static_cast<int>(c.x + half); ++x) {
                const float d = glm::length(eng::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - c) / half;
                if (d < inner || d > outer || x < 0 || y < 0 || x >= w_ || y >= h_) continue;
                ++all;
                if (distanceFromWhite(at(x, y)) > 250) ++dark;
            }
        return all ? static_cast<float>(dark) / static_cast<float>(all) : 0.0f;
    }
    void save(const char* file) { eng::writePng(file, w_, h_, rgba_, true, engine().log()); }

private:
    eng::Log windowLog_;
    std::unique_ptr<eng::Window> window_;
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> rgba_;
};

TEST_F(ControlsOverCloud, EveryDriveButtonStandsOutFromWhite) {
    frames(1);
    frame();
    save("level_controls_over_white.png");
    for (const char* name : {"Pedals/Accelerate", "Pedals/Brake", "Pedals/Boost", "Buttons/Left", "Buttons/Right"}) {
        SCOPED_TRACE(name);
        const eng::UiBox b = box(std::string(kControls) + "/" + name);
        // Between the glyph and the rim only the backing is drawn.
        EXPECT_GT(darkShare(b, 0.72f, 0.88f), 0.97f);
        // Outside the button the white is untouched.
        const eng::UiBox around{b.min - eng::vec2(12.0f), b.max + eng::vec2(12.0f)};
        EXPECT_LT(darkShare(around, 1.2f, 1.25f), 0.01f);
        // The glyph shows on the backing: its middle is not the backing's colour.
        const eng::vec2 mid = b.center();
        const Rgb glyph = at(static_cast<int>(mid.x), static_cast<int>(mid.y));
        const Rgb backing = at(static_cast<int>(mid.x + b.width() * 0.4f), static_cast<int>(mid.y));
        EXPECT_GT(std::abs(glyph.r - backing.r) + std::abs(glyph.g - backing.g) + std::abs(glyph.b - backing.b), 120);
    }
    EXPECT_EQ(object(std::string(kControls) + "/Pedals/Boost/Glyph").getComponent<eng::Image>()->sprite, eng::SpriteKind::Flame);
}

TEST_F(ControlsOverCloud, AHeldButtonLightsItsBacking) {
    frames(1);
    const eng::UiBox b = box(std::string(kControls) + "/Pedals/Accelerate");
    const eng::vec2 side = b.center() + eng::vec2(b.width() * 0.4f, 0.0f);
    frame();
    const int idle = distanceFromWhite(at(static_cast<int>(side.x), static_cast<int>(side.y)));
    ui().queuePointer({eng::PointerEvent::Kind::Down, b.center()});
    frame();
    const int held = distanceFromWhite(at(static_cast<int>(side.x), static_cast<int>(side.y)));
    EXPECT_LT(held, idle - 60) << "held, the backing is lighter";
    EXPECT_GT(held, 150) << "and still stands out from white";
    ui().queuePointer({eng::PointerEvent::Kind::Up, b.center()});
    frame();
    EXPECT_EQ(distanceFromWhite(at(static_cast<int>(side.x), static_cast<int>(side.y))), idle);
}

TEST_F(ControlsOverCloud, TheSteeringWheelStandsOutFromWhite) {
    eng::VehicleControls::in(engine()).setControllerType(eng::VehicleControls::kSteeringWheel);
    frames(1);
    frame();
    save("level_wheel_over_white.png");
    const eng::UiBox rim = box(std::string(kControls) + "/Wheel/Rim");
    // The dark band either side of the white ring; the spokes cross the inner one.
    EXPECT_GT(darkShare(rim, 0.94f, 0.98f), 0.97f);
    EXPECT_GT(darkShare(rim, 0.69f, 0.77f), 0.85f);
}

}  // namespace
}  // namespace gametest
