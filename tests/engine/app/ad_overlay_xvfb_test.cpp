// The house ads drawn in a real window over the widgets scene: read-back pixels show where the
// banner strip, the interstitial card and the video are, and what lies under them.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cmath>

#include "ad_overlay_support.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/ads/house_ad_stage.h"
#include "engine/render/image_io.h"
#include "engine/render/window.h"
#include "engine/app/ad_overlay_layout.h"
#include "engine/ui/ui_system.h"
#include "../ui/ui_test_support.h"

namespace {

using eng::UiBox;
using eng::vec2;

struct Rgb {
    int r, g, b;
    int luma() const { return (r * 3 + g * 6 + b) / 10; }
    bool operator==(const Rgb&) const = default;
};

// A read-back frame, indexed from the top left like the UI's coordinates.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // bottom-up, as GL reads it
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    Rgb at(vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
    template <class F>
    int count(const UiBox& box, F&& pred) const {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(box.min.y)); y < std::min(h, static_cast<int>(box.max.y)); ++y)
            for (int x = std::max(0, static_cast<int>(box.min.x)); x < std::min(w, static_cast<int>(box.max.x)); ++x)
                if (pred(at(x, y), x, y)) ++n;
        return n;
    }
    double meanLuma(const UiBox& box) const {
        long long sum = 0;
        const int n = count(box, [&](Rgb c, int, int) {
            sum += c.luma();
            return true;
        });
        return n ? static_cast<double>(sum) / n : 0.0;
    }
};

float area(const UiBox& b) { return b.width() * b.height(); }
UiBox grow(const UiBox& b, float by) { return {b.min - vec2(by), b.max + vec2(by)}; }
UiBox shrink(const UiBox& b, float by) { return grow(b, -by); }
bool whitish(Rgb c) { return c.r > 215 && c.g > 215 && c.b > 215; }
bool bright(Rgb c) { return c.r > 170 && c.g > 170 && c.b > 170; }

// Pixels on the white rim of a round close button filling `button`, out of 48 samples.
int brightRim(const Shot& s, const UiBox& button) {
    int n = 0;
    for (int i = 0; i < 48; ++i) {
        const float a = static_cast<float>(i) * 2.0f * glm::pi<float>() / 48.0f;
        if (bright(s.at(button.center() + (button.width() * 0.5f - 2.0f) * vec2(std::cos(a), std::sin(a))))) ++n;
    }
    return n;
}

struct AdWindow : ::testing::Test {
    eng::Log windowLog;
    std::unique_ptr<eng::Window> window;  // outlives the engine, whose UI holds its GL objects
    std::unique_ptr<eng::Engine> engine;
    eng::UiSystem* ui = nullptr;
    eng::AdNetworks* ads = nullptr;

    void SetUp() override {
        std::string error;
        window = uitest::openTestWindow(windowLog, "ad overlay test", error);
        ASSERT_TRUE(window) << error;
        engine = uitest::makeEngine();
        ui = &engine->provide(std::make_unique<eng::UiSystem>(*engine, eng::UiSystemDef{{1280, 720}, uitest::themePath(), {}, true}));
        ads = &adtest::provideHouseAds(*engine);
        ASSERT_TRUE(ui->attachWindow(window->sdlWindow(), window->glContext()));
        ASSERT_TRUE(engine->scenes().loadNow(0));
    }
    void TearDown() override { engine.reset(); }

    eng::HouseAdStage& stage() { return *ads->houseStage(); }
    eng::AdLayout layout() { return eng::layoutAds(stage().screen(), ui->screenSize()); }

    // One frame of `seconds` over a clear colour standing in for the 3D view.
    Shot frame(float seconds = 1.0f / 60.0f, Rgb clear = {92, 168, 235}) {
        Shot s;
        SDL_GL_GetDrawableSize(window->sdlWindow(), &s.w, &s.h);
        glViewport(0, 0, s.w, s.h);
        glClearColor(static_cast<float>(clear.r) / 255.0f, static_cast<float>(clear.g) / 255.0f, static_cast<float>(clear.b) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        engine->runFrame(seconds);
        s.rgba.resize(static_cast<size_t>(s.w) * static_cast<size_t>(s.h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, s.w, s.h, GL_RGBA, GL_UNSIGNED_BYTE, s.rgba.data());
        SDL_GL_SwapWindow(window->sdlWindow());
        return s;
    }
    void png(const char* name, const Shot& s) { eng::writePng(name, s.w, s.h, s.rgba, true, engine->log()); }
};

TEST_F(AdWindow, TheBannerIsAStripAtTheTopAndTheInterstitialCardCoversTheCentre) {
    const Shot bare = frame();
    ASSERT_EQ(bare.w, 1280);
    ASSERT_EQ(bare.h, 720);

    adtest::showBanner(*engine, *ads, eng::BannerPosition::Top, eng::BannerSize::Standard);
    const Shot banner = frame();
    png("house_banner.png", banner);
    const UiBox strip = layout().banners.at(0);
    ASSERT_EQ(strip, (UiBox{{320, 0}, {960, 50}}));
    // The strip is the button blue with white lettering and a yellow "AD" tag; below its soft
    // shadow nothing of the frame changed.
    EXPECT_GT(banner.count(strip, [](Rgb c, int, int) { return c.b > c.r + 60; }), area(strip) * 0.6f);
    EXPECT_GT(banner.count(strip, [](Rgb c, int, int) { return whitish(c); }), 300);
    EXPECT_GT(banner.count({strip.min, {strip.min.x + 60, strip.max.y}}, [](Rgb c, int, int) { return c.r > 200 && c.g > 160 && c.b < 110; }), 100);
    const UiBox touched = grow(strip, 16);
    EXPECT_EQ(banner.count({{0, 0}, {1280, 720}},
                           [&](Rgb c, int x, int y) {
                               return !touched.contains({static_cast<float>(x), static_cast<float>(y)}) && !(c == bare.at(x, y));
                           }),
              0);

    int closed = 0;
    adtest::showInterstitial(*engine, *ads, &closed);
    const eng::AdLayout l = layout();
    const Shot counting = frame();
    // Over the sky the card is opaque: another sky colour changes nothing on it, while the margin
    // around it, dimmed, still shows the sky through.
    const Shot otherSky = frame(1.0f / 60.0f, {200, 40, 40});
    const UiBox centre{{440, 260}, {840, 460}};
    ASSERT_TRUE(l.card.contains(centre.min) && l.card.contains(centre.max));
    const UiBox card = shrink(l.card, l.card.height() * 0.1f);
    EXPECT_EQ(counting.count(card, [&](Rgb c, int x, int y) { return !(c == otherSky.at(x, y)); }), 0);
    const UiBox margin{{0, 0}, {l.card.min.x - 30, 720}};
    EXPECT_GT(counting.count(margin, [&](Rgb c, int x, int y) { return !(c == otherSky.at(x, y)); }), area(margin) * 0.9f);
    EXPECT_LT(counting.meanLuma(margin), bare.meanLuma(margin) * 0.4);
    EXPECT_LT(counting.meanLuma(strip), banner.meanLuma(strip) * 0.5);  // the banner is under the backdrop too
    // The card's lower part is the opaque panel with the creative's title in white.
    const UiBox text{{l.card.min.x + 40, l.card.min.y + l.card.height() * 0.6f}, {l.card.max.x - 40, l.card.max.y - 20}};
    EXPECT_GT(counting.count(text, [](Rgb c, int, int) { return std::abs(c.r - 0x1b) < 12 && std::abs(c.g - 0x2a) < 12 && std::abs(c.b - 0x4e) < 12; }),
              area(text) * 0.6f);
    EXPECT_GT(counting.count(text, [](Rgb c, int, int) { return whitish(c); }), 1500);
    // The close button's white ring comes with canClose; before, a countdown pill sits there.
    EXPECT_LT(brightRim(counting, l.closeButton), 10);
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_TRUE(stage().screen().interstitial->canClose);
    const Shot closable = frame();
    EXPECT_GT(brightRim(closable, l.closeButton), 40);
    EXPECT_TRUE(whitish(closable.at(l.closeButton.center())));
    png("house_ads.png", closable);
    EXPECT_EQ(engine->log().count(eng::LogLevel::Error), 0) << engine->log().lines().back();
    EXPECT_EQ(closed, 0);
}

TEST_F(AdWindow, TheVideoFillsTheScreenMovesAsItPlaysAndEndsOnItsRewardCard) {
    auto& rewarded = ads->primary().rewardedVideo();
    rewarded.load({}, adtest::houseSettings().rewardedId);
    adtest::frames(*engine, 2);
    ASSERT_TRUE(rewarded.isLoaded());
    rewarded.show();
    const Shot start = frame(0.25f);
    const Shot later = frame(0.25f);
    const Shot otherSky = frame(0.0f, {200, 40, 40});
    // Drawn edge to edge and opaque: a different sky shows nowhere.
    EXPECT_EQ(later.count({{0, 0}, {1280, 720}}, [&](Rgb c, int x, int y) { return !(c == otherSky.at(x, y)); }), 0);
    // A quarter of a second later the road and the stripes have moved.
    const UiBox road{{0, 500}, {1280, 640}};
    EXPECT_GT(later.count(road, [&](Rgb c, int x, int y) { return !(c == start.at(x, y)); }), 2000);

    // Half a second of two played: the bar is filled in the accent yellow a quarter of its way.
    const eng::AdLayout playing = layout();
    const UiBox& bar = playing.progressBar;
    const auto yellow = [](Rgb c, int, int) { return c.r > 220 && c.g > 170 && c.b < 90; };
    int lastYellow = -1;
    for (int x = 0; x < later.w; ++x)
        if (yellow(later.at(x, static_cast<int>(bar.center().y)), 0, 0)) lastYellow = x;
    EXPECT_NEAR(lastYellow, bar.min.x + bar.width() * 0.25f, 4.0f);

    // The skip button turns from a dark countdown pill into a white button once the video may be skipped.
    const auto whiteShare = [&](const Shot& shot) {
        return static_cast<float>(shot.count(playing.skipButton, [](Rgb c, int, int) { return whitish(c); })) / area(playing.skipButton);
    };
    frame(0.25f);
    ASSERT_FALSE(stage().screen().video->canSkip);
    EXPECT_LT(whiteShare(later), 0.1f);
    const Shot skippable = frame(0.25f);
    ASSERT_TRUE(stage().screen().video->canSkip);
    EXPECT_GT(whiteShare(skippable), 0.6f);
    png("house_video.png", skippable);

    for (int i = 0; i < 4; ++i) frame(0.25f);
    ASSERT_TRUE(stage().screen().video && stage().screen().video->ended);
    const Shot end = frame();
    const eng::AdLayout l = layout();
    EXPECT_GT(brightRim(end, l.closeButton), 40);
    const UiBox rewardLine{{l.card.min.x + 40, l.card.min.y + 270}, {l.card.max.x - 40, l.card.min.y + 340}};
    EXPECT_GT(end.count(rewardLine, yellow), 800);
    png("house_video_end.png", end);
    EXPECT_EQ(engine->log().count(eng::LogLevel::Error), 0) << engine->log().lines().back();
}

}  // namespace
