// The games services' leaderboard screen drawn in a real window over the real menu scene's main
// panel: it covers the menu with its card, dims what is around it, shows its title and the signed-in
// player's row, and leaves the menu as it was once closed.
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/app/games_view.h"
#include "engine/platform/games_services.h"
#include "engine/render/image_io.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_theme.h"
#include "game/services/play_services_script.h"
#include "tests/game/menu/menu_fixture.h"

namespace gametest {
namespace {

struct Rgb {
    int r, g, b;
};
int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
int brightness(Rgb c) { return c.r + c.g + c.b; }

class LeaderboardOverMenu : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        windowLog_.setEchoToStderr(false);
        eng::WindowDef def;
        def.title = "leaderboard over menu";
        def.highDpi = false;
        def.vsync = false;
        auto created = eng::Window::create(def, windowLog_);
        ASSERT_TRUE(created.window) << created.error;
        window_ = std::move(created.window);
        makeEngine();
        ASSERT_TRUE(ui().attachWindow(window_->sdlWindow(), window_->glContext()));
        startMenu();
        if (!shown("Canvas/MainPanel/SignIn")) click("Canvas/QuitPanel/Stay");
    }
    void TearDown() override {
        endEngine();
        window_.reset();
    }
    eng::UiSystem& ui() const { return engine().get<eng::UiSystem>(); }
    eng::GamesServices& games() const { return engine().get<eng::GamesServices>(); }

    // One frame over a plain sky blue (the menu runs headless: no 3D), read back.
    void frame() {
        SDL_GL_GetDrawableSize(window_->sdlWindow(), &w_, &h_);
        glViewport(0, 0, w_, h_);
        glClearColor(0.45f, 0.65f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        frames(1);
        rgba_.resize(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
        SDL_GL_SwapWindow(window_->sdlWindow());
    }
    Rgb at(eng::vec2 p) const {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        const size_t i = (static_cast<size_t>(h_ - 1 - y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }
    int countIn(const eng::UiBox& b, auto&& pick) const {
        int n = 0;
        for (float y = b.min.y; y < b.max.y; y += 1.0f)
            for (float x = b.min.x; x < b.max.x; x += 1.0f) n += pick(at({x, y})) ? 1 : 0;
        return n;
    }
    eng::vec2 screen() const { return {static_cast<float>(w_), static_cast<float>(h_)}; }
    void save(const char* file) { eng::writePng(file, w_, h_, rgba_, true, engine().log()); }

private:
    eng::Log windowLog_;
    std::unique_ptr<eng::Window> window_;
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> rgba_;
};

TEST_F(LeaderboardOverMenu, TheScreenCoversTheMenuWithItsCardAndRowsAndClosesBackToIt) {
    click("Canvas/MainPanel/SignIn");
    frames(1);
    ASSERT_TRUE(games().isAuthenticated());
    game::playServicesScript::AddScoreToLeaderboard(engine(), game::playServicesScript::kLeaderboardId, 987654321);
    // The welcome pop-up sits over the Play button at the bottom for its few seconds: let it go.
    while (games().popup()) frames(1);
    frame();
    const eng::vec2 corner(20.0f, 360.0f);  // beside the card, where only the menu's sky is
    const eng::vec2 play = ui().boxOf(object("Canvas/MainPanel/Play"))->center();
    const Rgb skyBefore = at(corner);
    const Rgb playBefore = at(play);

    click("Canvas/MainPanel/Leaderboard");
    ASSERT_EQ(games().screen(), eng::GamesScreen::Leaderboard);
    frame();
    save("games_leaderboard_over_menu.png");
    const eng::GamesLayout l = eng::layoutGamesScreen(screen());
    const eng::Color panel = ui().theme().color("panel");
    const Rgb card{static_cast<int>(panel.r * 255.0f + 0.5f), static_cast<int>(panel.g * 255.0f + 0.5f), static_cast<int>(panel.b * 255.0f + 0.5f)};
    // The card is opaque: its colour where no text is, and over the menu's Play button.
    EXPECT_LT(distance(at({l.panel.min.x + 14.0f, l.panel.center().y}), card), 12);
    EXPECT_GT(distance(at(play), playBefore), 60) << "the Play button shows through";
    // Around it the menu is dimmed.
    EXPECT_LT(brightness(at(corner)), brightness(skyBefore) / 2);
    // The title is written in white in the header, and the one row holds the score in the accent colour.
    EXPECT_GT(countIn(l.header, [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 300);
    const eng::Color accent = ui().theme().color("accent");
    const Rgb gold{static_cast<int>(accent.r * 255.0f), static_cast<int>(accent.g * 255.0f), static_cast<int>(accent.b * 255.0f)};
    const eng::UiBox firstRow{{l.list.center().x, l.list.min.y + 34.0f}, {l.list.max.x, l.list.min.y + 34.0f + l.list.height() / 9.0f}};
    EXPECT_GT(countIn(firstRow, [&](Rgb c) { return distance(c, gold) < 60; }), 150);

    back();
    frame();
    EXPECT_EQ(games().screen(), eng::GamesScreen::None);
    EXPECT_LT(distance(at(play), playBefore), 12);
    EXPECT_LT(distance(at(corner), skyBefore), 12);
}

}  // namespace
}  // namespace gametest
