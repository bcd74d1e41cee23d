/*
 * Opens a real window before each fixture test and checks its context and size, its handling of
 * F11, its hooks before a swap and its vsync switch. The fixture keeps the log next to the window,
 * because a missing vsync may show only as a warning there. Creation without OpenGL 3.3 is tested
 * apart, in a child process.
 */
#include "engine/render/window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        log.setEchoToStderr(false);
        eng::WindowDef def;
        def.width = 320;
        def.height = 200;
        created = eng::Window::create(def, log);
        ASSERT_NE(created.window, nullptr) << created.error;
    }
    eng::Log log;
    eng::Window::Created created;
};

TEST_F(WindowTest, OpensWithAGl33CoreContextAndADrawableOfItsSize) {
    eng::Window& w = *created.window;
    EXPECT_NE(w.sdlWindow(), nullptr);
    EXPECT_NE(w.glContext(), nullptr);
    EXPECT_EQ(w.size(), glm::ivec2(320, 200));
    EXPECT_EQ(w.drawableSize(), glm::ivec2(320, 200)) << "no high-DPI scaling on a virtual display";
    EXPECT_FLOAT_EQ(w.pixelScale(), 1.0f);
    EXPECT_GE(epoxy_gl_version(), 33);
    EXPECT_TRUE(epoxy_is_desktop_gl());
    // A driver may refuse vsync, so the test accepts either vsync on or exactly one warning about
    // it.
    EXPECT_TRUE(w.vsync() || log.count(eng::LogLevel::Warning, "cannot turn vsync on") == 1) << "on by default, where it exists";
    EXPECT_TRUE(log.contains("OpenGL"));
}

TEST_F(WindowTest, F11TogglesFullscreenAndOtherKeysPassThrough) {
    eng::Window& w = *created.window;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(w.sdlWindow());
    e.key.keysym.sym = SDLK_a;
    EXPECT_FALSE(w.handleEvent(e));
    EXPECT_FALSE(w.fullscreen());
    e.key.keysym.sym = SDLK_F11;
    EXPECT_TRUE(w.handleEvent(e));
    EXPECT_TRUE(w.fullscreen());
    // The same event again: a second press has to undo the first, so the window ends as it began.
    EXPECT_TRUE(w.handleEvent(e));
    EXPECT_FALSE(w.fullscreen());
}

TEST_F(WindowTest, PreSwapHooksRunInOrderUntilRemoved) {
    eng::Window& w = *created.window;
    std::vector<int> calls;
    const int ui = w.addPreSwapHook([&] { calls.push_back(1); });
    w.addPreSwapHook([&] { calls.push_back(2); });
    w.present();
    w.removePreSwapHook(ui);
    w.present();
    // The first present adds 1 and 2; after hook 1 is removed, the second adds only 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(WindowTest, VsyncCanBeTurnedOff) {
    EXPECT_TRUE(created.window->setVsync(false));
    EXPECT_FALSE(created.window->vsync());
}

TEST(WindowWithoutGl33, CreationExplainsWhatIsMissing) {
    // A fresh process: Mesa reads the version override once per process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if no window came back, and its stderr must match the pattern in
    // that order. The override is set inside the statement, so it stays out of the parent's
    // environment.
    EXPECT_EXIT(
        {
            setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
            eng::Log log;
            log.setEchoToStderr(false);
            const eng::Window::Created c = eng::Window::create({}, log);
            std::fprintf(stderr, "%s\n", c.error.c_str());
            std::exit(c.window ? 1 : 0);
        },
        testing::ExitedWithCode(0), "OpenGL 3.3 core is needed.*LIBGL_ALWAYS_SOFTWARE.*--headless");
}

}  // namespace
