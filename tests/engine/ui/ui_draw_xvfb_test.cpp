#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/core/scene_manager.h"
#include "engine/render/image_io.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "ui_test_support.h"

namespace {

struct Rgb {
    int r, g, b;
};

// A read-back frame, indexed from the top left like the UI's coordinates.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // bottom-up, as GL reads it
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    template <class F>
    int count(const eng::UiBox& box, F&& pred) const {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(box.min.y)); y < std::min(h, static_cast<int>(box.max.y)); ++y)
            for (int x = std::max(0, static_cast<int>(box.min.x)); x < std::min(w, static_cast<int>(box.max.x)); ++x)
                if (pred(at(x, y))) ++n;
        return n;
    }
};

bool whiteText(Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }
bool near(Rgb c, Rgb want, int tol) { return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol; }
eng::UiBox grow(const eng::UiBox& b, float by) { return {b.min - eng::vec2(by), b.max + eng::vec2(by)}; }

struct UiWindow : ::testing::Test {
    eng::Log windowLog;
    std::unique_ptr<eng::Window> window;  // outlives the engine, whose UI holds its GL objects
    std::unique_ptr<eng::Engine> engine;
    eng::UiSystem* ui = nullptr;

    void SetUp() override {
        std::string error;
        window = uitest::openTestWindow(windowLog, "ui test", error);
        ASSERT_TRUE(window) << error;
        engine = uitest::makeEngine();
        ui = &engine->provide(std::make_unique<eng::UiSystem>(*engine, eng::UiSystemDef{{1280, 720}, uitest::themePath(), {}, true}));
        ASSERT_TRUE(ui->attachWindow(window->sdlWindow(), window->glContext()));
        ASSERT_TRUE(engine->scenes().loadNow(1));
    }
    void TearDown() override { engine.reset(); }

    Shot frame() {
        Shot s;
        SDL_GL_GetDrawableSize(window->sdlWindow(), &s.w, &s.h);
        glViewport(0, 0, s.w, s.h);
        glClearColor(0.36f, 0.66f, 0.92f, 1.0f);  // the sky the UI floats over
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        engine->runFrame(1.0f / 60.0f);
        s.rgba.resize(static_cast<size_t>(s.w) * static_cast<size_t>(s.h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, s.w, s.h, GL_RGBA, GL_UNSIGNED_BYTE, s.rgba.data());
        SDL_GL_SwapWindow(window->sdlWindow());
        return s;
    }
    eng::UiBox box(const char* path) { return *ui->boxOf(engine->scene().require(path)); }
};

TEST_F(UiWindow, DrawsThePanelItsLabelAndItsButtonsWhereTheLayoutPutsThem) {
    const Shot shot = frame();
    ASSERT_EQ(shot.w, 1280);
    eng::writePng("ui_widgets.png", shot.w, shot.h, shot.rgba, true, engine->log());
    EXPECT_EQ(engine->log().count(eng::LogLevel::Error), 0) << engine->log().lines().back();

    // The label's glyphs are white on the dark panel, and only within its box.
    const eng::UiBox title = box("Canvas/Panel/Title");
    EXPECT_GT(shot.count(title, whiteText), 800);
    const eng::UiBox panel = box("Canvas/Panel");
    const eng::UiBox gap{{panel.min.x + 40, title.max.y + 4}, {panel.max.x - 40, box("Canvas/Panel/MusicLabel").min.y - 4}};
    ASSERT_GT(gap.height(), 10.0f);
    EXPECT_EQ(shot.count(gap, whiteText), 0);
    EXPECT_GT(shot.count(gap, [](Rgb c) { return near(c, {0x1b, 0x2a, 0x4e}, 24); }), gap.width() * gap.height() * 0.9f);

    // Without its text, what changes is the label's box and nothing else.
    engine->scene().require("Canvas/Panel/Title").getComponent<eng::Text>()->text.clear();
    const Shot blank = frame();
    int inside = 0, outside = 0;
    const eng::UiBox near6 = grow(title, 6);
    for (int y = 0; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x) {
            const Rgb a = shot.at(x, y), b = blank.at(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 12) continue;
            (near6.contains({static_cast<float>(x), static_cast<float>(y)}) ? inside : outside)++;
        }
    EXPECT_GT(inside, 800);
    EXPECT_EQ(outside, 0);

    // The button's face carries its theme colour (the "success" green) below its gloss.
    const eng::UiBox resume = box("Canvas/Panel/Resume");
    const Rgb face = shot.at(static_cast<int>(resume.min.x + resume.width() * 0.06f), static_cast<int>(resume.center().y + resume.height() * 0.12f));
    EXPECT_TRUE(near(face, {0x36, 0xc9, 0x5a}, 16)) << face.r << "," << face.g << "," << face.b;
}

TEST_F(UiWindow, ARadialFillDrawsTheSweptPartOfTheRingOnly) {
    engine->scene().require("Canvas/Backdrop").setActive(false);
    const Shot shot = frame();
    const eng::UiBox ring = box("Canvas/Hud/Timer/Ring");
    const eng::vec2 c = ring.center();
    const float r = ring.width() * 0.5f - 5.0f;  // the middle of the 10 pixel stroke
    // 0.65 of a turn clockwise from twelve o'clock: the right and bottom are drawn, the left is not.
    const auto sample = [&](float degrees) {
        const float a = glm::radians(degrees);
        return shot.at(static_cast<int>(c.x + r * std::cos(a)), static_cast<int>(c.y + r * std::sin(a)));
    };
    const Rgb accent{0xff, 0xc9, 0x33};
    for (float deg : {-60.0f, 0.0f, 90.0f, 130.0f}) EXPECT_TRUE(near(sample(deg), accent, 30)) << deg;
    for (float deg : {160.0f, 200.0f, 250.0f}) EXPECT_FALSE(near(sample(deg), accent, 80)) << deg;
}

// The list of an open dropdown lies over the rest of the panel, the chosen option highlighted;
// the focus ring marks where keyboard navigation rests.
TEST_F(UiWindow, AnOpenListAndTheFocusRingDrawOverThePanel) {
    frame();
    const eng::UiBox controls = box("Canvas/Panel/Controls");
    ui->queuePointer({eng::PointerEvent::Kind::Down, controls.center()});
    ui->queuePointer({eng::PointerEvent::Kind::Up, controls.center()});
    ui->setFocus(engine->scene().require("Canvas/Panel/Home").getComponent<eng::Button>());
    engine->input().queue({eng::InputEvent::Kind::Press, eng::Key::Tab, {}});
    const Shot shot = frame();
    eng::writePng("ui_widgets_open.png", shot.w, shot.h, shot.rgba, true, engine->log());
    ASSERT_TRUE(engine->scene().require("Canvas/Panel/Controls").getComponent<eng::Dropdown>()->expanded());

    const auto options = eng::dropdownOptionBoxes(controls, 3, 720);
    const float area = options[0].width() * options[0].height();
    EXPECT_GT(shot.count(options[0], [](Rgb c) { return near(c, {0x2f, 0x9b, 0xff}, 20); }), area * 0.5f);
    EXPECT_GT(shot.count(options[2], whiteText), 150);
    // The toggle under the list is hidden by it: no green of its pill shows through.
    EXPECT_EQ(shot.count(options[1], [](Rgb c) { return near(c, {0x36, 0xc9, 0x5a}, 20); }), 0);

    const eng::UiBox resume = box("Canvas/Panel/Resume");
    const auto ring = [](Rgb c) { return near(c, {0xff, 0xe0, 0x66}, 24); };
    // Its right edge, clear of the list.
    EXPECT_GT(shot.count({{resume.max.x, resume.min.y}, {resume.max.x + 10, resume.max.y}}, ring), 150);
    EXPECT_EQ(shot.count(grow(box("Canvas/Panel/Home"), 10), ring), 0);
}

TEST_F(UiWindow, TheLayoutScalesWithTheWindow) {
    const Shot big = frame();
    const int bigText = big.count(box("Canvas/Panel/Title"), whiteText);
    SDL_SetWindowSize(window->sdlWindow(), 640, 360);
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdlWindow(), &w, &h);
    if (w != 640 || h != 360) GTEST_SKIP() << "the display kept the window at " << w << "x" << h;
    const Shot small = frame();
    const eng::UiBox title = box("Canvas/Panel/Title");
    EXPECT_NEAR(title.width(), 350.0f, 0.5f);
    const int smallText = small.count(title, whiteText);
    // Half the size in each direction: about a quarter of the glyph pixels.
    EXPECT_GT(smallText, bigText / 8);
    EXPECT_LT(smallText, bigText / 2);
}

}  // namespace
