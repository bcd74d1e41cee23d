/*
 * Checks what happens when nothing can be drawn. The null renderer must still refuse bad meshes,
 * track handles and count skipped draws, and window creation without a display must fail with
 * advice on how to run. The window test changes environment variables through a scoped guard, so
 * later tests in the process see the former values.
 */
#include "engine/render/null_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(NullRenderer, ReportsBadContentLikeTheRealOneAndDrawsNothing) {
    eng::Log log;
    log.setEchoToStderr(false);
    eng::NullRenderer r(log);
    eng::MeshData broken = eng::makeBox({1, 1, 1});
    broken.name = "crate";
    // One more index makes 37, no longer whole triangles, and 9999 is far past the box's 24
    // vertices.
    broken.indices.push_back(9999);
    EXPECT_FALSE(r.createMesh(broken).valid());
    EXPECT_EQ(log.count(eng::LogLevel::Error, "mesh 'crate'"), 1);

    const eng::MeshHandle box = r.createMesh(eng::makeBox({1, 1, 1}));
    ASSERT_TRUE(box.valid());
    r.destroyMesh(box);
    r.beginFrame({});
    eng::DrawItem item;
    // First a destroyed handle, then an empty one: both are skipped and counted, and neither is a
    // draw call.
    item.mesh = box;
    r.submit(item);
    item.mesh = {};
    r.submit(item);
    r.endFrame();
    EXPECT_EQ(r.stats().skipped, 2);
    EXPECT_EQ(r.stats().drawCalls, 0);
    EXPECT_FALSE(r.writeScreenshot(testing::TempDir() + "null.png"));
    EXPECT_EQ(log.count(eng::LogLevel::Error, "screenshot"), 1);
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // The old value is copied into a string because setenv may invalidate the pointer from getenv.
    // A null value unsets the variable. Only the pointer to the name is kept, so the name must
    // outlive the guard, as a literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Window, WithoutADisplayCreationExplainsHowToRun) {
    // Forcing SDL's x11 driver while both display variables are unset keeps SDL from choosing a
    // driver that works without a display.
    const ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", "x11");
    eng::Log log;
    log.setEchoToStderr(false);
    const eng::Window::Created created = eng::Window::create({}, log);
    EXPECT_EQ(created.window, nullptr);
    EXPECT_NE(created.error.find("display is needed"), std::string::npos) << created.error;
    EXPECT_NE(created.error.find("xvfb-run -a"), std::string::npos) << created.error;
    EXPECT_NE(created.error.find("--headless"), std::string::npos) << created.error;
}

}  // namespace
