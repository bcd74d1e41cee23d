// What the driving screen tells the driver: the level's goals as it starts, then the speed.
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/ad_overlay_layout.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/view_projection.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_controls.h"
#include "game/level/gameplay_handler.h"
#include "game/level/level_goal_banner.h"
#include "game/level/speedometer.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

// Checks the goal card and the speedometer in two stages: plain functions that turn numbers into
// text, alpha and bar fill are called from tables, then the widgets are read from a running level
// through LevelFixture. The running tests load a level, step at least one frame so that the
// widgets have updated, and read their text, alpha or box by object path. Placement is judged in
// screen pixels with y growing downwards, first against the boxes of the other controls, then
// against the horizon and the coins projected through the camera.
constexpr const char* kBanner = "Canvas/GameplayPanel/GoalBanner";
constexpr const char* kSpeed = "Canvas/GameplayPanel/Speedometer";

// The expected numbers fit two thirds of the coins and one third of the time, each rounded up: 14
// coins give 9.33, shown as 10, and 40 s give 13.33, shown as 14. With no coins there is no coin
// star to earn, so the finish carries two and the total stays at three.
TEST(LevelGoals, TextForEachLevelRecord) {
    struct Case {
        const char* level;
        int coins;
        float time;
        const char* headline;
        const char* stars;
    };
    const Case cases[] = {
        {"SkyRun", 10, 25.0f, "Reach the finish in 25 s", "★ finish  ·  ★ 7 of 10 coins  ·  ★ 9 s left"},
        {"CloudBridge", 12, 30.0f, "Reach the finish in 30 s", "★ finish  ·  ★ 8 of 12 coins  ·  ★ 10 s left"},
        {"StormPeak", 14, 40.0f, "Reach the finish in 40 s", "★ finish  ·  ★ 10 of 14 coins  ·  ★ 14 s left"},
        {"no coins", 0, 90.0f, "Reach the finish in 90 s", "★★ finish  ·  ★ 30 s left"},
        {"half seconds", 1, 92.5f, "Reach the finish in 93 s", "★ finish  ·  ★ 1 of 1 coins  ·  ★ 31 s left"},
    };
    for (const auto& c : cases) {
        const game::LevelGoals g = game::levelGoals(c.coins, c.time);
        EXPECT_EQ(g.headline, c.headline) << c.level;
        EXPECT_EQ(g.stars, c.stars) << c.level;
    }
}

TEST(LevelGoals, BannerStaysThenFadesOut) {
    struct Case {
        float elapsed, alpha;
    };
    const Case cases[] = {{0.0f, 1.0f}, {2.6f, 1.0f}, {2.8f, 0.5f}, {3.0f, 0.0f}, {10.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(game::goalBannerAlpha(c.elapsed, 3.0f, 0.4f), c.alpha, 1e-5f) << c.elapsed;
    EXPECT_EQ(game::goalBannerAlpha(2.99f, 3.0f, 0.0f), 1.0f) << "no fade: shown to the end";
}

// The text rounds to a whole number and keeps counting past the top speed, while the bar stops at
// full: 170 against 155 reads "170" with a fill of 1. Negative and NaN speeds both read as
// standing still.
TEST(Speedometer, NumberAndBar) {
    struct Case {
        float kmh;
        const char* text;
        float fill;
    };
    const Case cases[] = {{0.0f, "0", 0.0f},       {0.4f, "0", 0.4f / 155.0f}, {87.5f, "88", 87.5f / 155.0f},
                          {155.0f, "155", 1.0f},   {170.0f, "170", 1.0f},     {-3.0f, "0", 0.0f},
                          {std::nanf(""), "0", 0.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(game::speedometerText(c.kmh), c.text) << c.kmh;
        EXPECT_NEAR(game::speedometerFill(c.kmh, 155.0f), c.fill, 1e-6f) << c.kmh;
    }
    // A top speed of zero gives an empty bar, not an infinite or NaN fill.
    EXPECT_EQ(game::speedometerFill(50.0f, 0.0f), 0.0f);
}

using DrivingScreen = LevelFixture;

// The expected text comes from levelGoals on the level's own record, so this checks that the right
// record reaches the screen; the wording itself is pinned by the table test above.
TEST_F(DrivingScreen, EveryLevelStartsWithItsOwnGoals) {
    for (int l = 0; l < 3; ++l) {
        SCOPED_TRACE(l);
        loadLevel(l);
        frames(1);
        ASSERT_TRUE(shown(kBanner));
        const auto& record = level().levels_Data.at(static_cast<size_t>(l));
        const game::LevelGoals want = game::levelGoals(record.total_Coins, record.total_Time);
        EXPECT_EQ(object(std::string(kBanner) + "/Headline").getComponent<eng::Text>()->text, want.headline);
        EXPECT_EQ(object(std::string(kBanner) + "/Stars").getComponent<eng::Text>()->text, want.stars);
        endEngine();
    }
}

// The game time run adds up to about 1.0 s at the pause, then 2.4, 2.8 and 3.1 s: before the fade,
// inside it and after it. Were the four paused seconds counted, the card would already be gone at
// the first check.
TEST_F(DrivingScreen, TheGoalsGoAfterThreeSecondsOfGameTimeAndAPauseHoldsThem) {
    loadLevel(0);
    frames(1);
    EXPECT_EQ(object(std::string(kBanner) + "/Stars").getComponent<eng::Text>()->text,
              "★ finish  ·  ★ 7 of 10 coins  ·  ★ 10 s left");
    runGame(1.0);
    act("tap Escape");
    ASSERT_EQ(timeScale(), 0.0f);
    frames(200);  // four seconds of real time
    EXPECT_TRUE(shown(kBanner)) << "paused, no game time passes";
    act("tap Escape");
    ASSERT_EQ(timeScale(), 1.0f);
    runGame(1.4);
    EXPECT_TRUE(shown(kBanner));
    EXPECT_EQ(object(kBanner).getComponent<eng::UiRect>()->alpha, 1.0f);
    runGame(0.4);
    EXPECT_TRUE(shown(kBanner));
    EXPECT_LT(object(kBanner).getComponent<eng::UiRect>()->alpha, 1.0f) << "fading out";
    runGame(0.3);
    EXPECT_FALSE(shown(kBanner));
    EXPECT_TRUE(shown("Canvas/GameplayPanel")) << "the rest of the driving screen stays";
}

TEST_F(DrivingScreen, TheSpeedometerReadsTheCarWhileDriving) {
    loadLevel(0);
    frames(2);
    // Both references are held across the whole drive, so the widgets must be updated in place for
    // the later checks to see new values.
    const auto& value = *object(std::string(kSpeed) + "/Value").getComponent<eng::Text>();
    const auto& bar = *object(std::string(kSpeed) + "/Bar").getComponent<eng::Image>();
    EXPECT_LT(std::stof(value.text), 3.0f) << "the car settles on its springs at the start";
    EXPECT_LT(bar.fillAmount(), 0.02f);

    act("press Up");
    runGame(2.5);
    const auto& car = *vehicle().getComponent<eng::VehicleController>();
    const float kmh = car.speedKmh();
    ASSERT_GT(kmh, 30.0f) << "the car pulls away";
    frames(1);  // the speedometer shows this frame's speed as it updates
    // The speed is read again after the extra frame, since the car has moved on from kmh. Half a
    // unit is the most that rounding to a whole number can put between text and speed.
    EXPECT_NEAR(std::stof(value.text), car.speedKmh(), 0.5f);
    EXPECT_NEAR(bar.fillAmount(), car.speedKmh() / car.boostTopSpeedKmh, 1e-4f);
}

// The strict comparisons let boxes touch: one ending at x = 100 and another starting there do not
// overlap.
bool overlap(const eng::UiBox& a, const eng::UiBox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// On wide phones and on 4:3 tablets, with buttons or with the wheel, the speedometer and the goals
// leave the controls and the counters clear, and the speedometer the top banner. The goals may sit
// where the banner would: no banner is drawn over the driving view.
TEST_F(DrivingScreen, TheSpeedometerAndTheGoalsCoverNothingElse) {
    loadLevel(0);
    act("touch screen");
    auto& ui = engine().get<eng::UiSystem>();
    const std::string hud = "Canvas/GameplayPanel/";
    const char* others[] = {"CoinBox", "TimerBox", "Pause", "CameraButton", "DriveControls/Pedals/Accelerate",
                            "DriveControls/Pedals/Brake", "DriveControls/Pedals/Boost", "DriveControls/Buttons/Left",
                            "DriveControls/Buttons/Right", "DriveControls/Wheel/Rim"};
    for (int type : {eng::VehicleControls::kButtons, eng::VehicleControls::kSteeringWheel})
        for (eng::vec2 screen : {eng::vec2(1280, 720), eng::vec2(2400, 1080), eng::vec2(1024, 768), eng::vec2(960, 720)}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", " << screen.x << "x" << screen.y);
            ui.setScreenSize(screen);
            eng::VehicleControls::in(engine()).setControllerType(type);
            // The new screen size and control type need a frame to reach the layout before any box
            // is read.
            frames(1);
            ASSERT_TRUE(shown(kBanner));
            std::vector<std::pair<std::string, eng::UiBox>> taken{{"top banner", eng::bannerBox(eng::BannerPosition::Top, eng::BannerSize::Standard, screen)}};
            for (const char* o : others)
                if (shown(hud + o)) taken.emplace_back(o, *ui.boxOf(object(hud + o)));
            // Guards against a control that is missing or hidden and so would never be compared.
            // Buttons give the banner, four counters and screen buttons, three pedals and two
            // steering buttons, 10 in all; the wheel replaces the two with one, giving 9.
            ASSERT_EQ(taken.size(), type == eng::VehicleControls::kButtons ? 10u : 9u);
            for (const char* mine : {kSpeed, kBanner}) {
                const eng::UiBox box = *ui.boxOf(object(mine));
                EXPECT_GE(box.min.x, 0.0f);
                EXPECT_LE(box.max.x, screen.x);
                EXPECT_LE(box.max.y, screen.y);
                for (const auto& [name, other] : taken) {
                    // Comparing the pointers is enough here, because mine is copied from the very
                    // constants in the loop's list.
                    if (mine == kBanner && name == "top banner") continue;
                    EXPECT_FALSE(overlap(box, other)) << mine << " covers " << name;
                }
            }
        }
}

// Where `world` falls on a `screen` from the level's main camera: pixels from the top left, or
// nothing behind the camera.
std::optional<eng::vec2> onScreen(const eng::Camera& camera, eng::vec3 world, eng::vec2 screen) {
    const eng::CameraParams params = camera.params();
    const eng::vec4 clip = eng::cameraProjection(params, screen.x / screen.y) * params.view * eng::vec4(world, 1.0f);
    // At or behind the eye the division by w would fail or mirror the point onto the screen, so it
    // is dropped first.
    if (clip.w <= 0.0f) return std::nullopt;
    // Maps -1..1 to pixels and turns y over, as clip space points up and the screen down: on a 720
    // high screen a y of 0.5 lands at 180.
    return eng::vec2((clip.x / clip.w + 1.0f) * 0.5f * screen.x, (1.0f - clip.y / clip.w) * 0.5f * screen.y);
}

// The goals stand in the sky: above the horizon and above every coin of the road ahead, at the
// start of every level and while the car pulls away, as long as they are shown.
TEST_F(DrivingScreen, TheGoalsLeaveTheRoadAheadInView) {
    const int levels = static_cast<int>(levelNames().size());
    ASSERT_GE(levels, 3);
    const eng::vec2 screen(1280.0f, 720.0f);
    for (int l = 0; l < levels; ++l) {
        SCOPED_TRACE(testing::Message() << "level " << l);
        endEngine();
        loadLevel(l);
        engine().get<eng::UiSystem>().setScreenSize(screen);
        frames(1);
        act("press Up");
        int checked = 0;
        // Samples the card only at full strength; the loop ends when the fade starts, which also
        // bounds it.
        while (shown(kBanner) && object(kBanner).getComponent<eng::UiRect>()->alpha >= 1.0f) {
            const eng::UiBox card = *engine().get<eng::UiSystem>().boxOf(object(kBanner));
            const eng::Camera* camera = eng::Camera::main(engine().scene());
            ASSERT_NE(camera, nullptr);
            const eng::vec3 eye = camera->transform().position();
            eng::vec3 ahead = camera->transform().forward();
            ahead.y = 0.0f;
            // A point 10 km away at eye height stands in for the horizon. The forward direction is
            // flattened first, so a camera tilted down still finds the true level line.
            const auto horizon = onScreen(*camera, eye + glm::normalize(ahead) * 1.0e4f, screen);
            ASSERT_TRUE(horizon);
            EXPECT_LT(card.max.y, horizon->y) << "the card reaches below the horizon";
            for (auto* coin : level().coins) {
                const eng::vec3 at = coin->transform().position();
                if (glm::length(at - eye) > 150.0f) continue;
                const auto p = onScreen(*camera, at, screen);
                // A coin left or right of the card cannot be hidden by it, and one behind the
                // camera has no place on screen.
                if (!p || p->x < card.min.x || p->x > card.max.x) continue;
                EXPECT_LT(card.max.y, p->y) << "the card hides a coin of the road ahead";
            }
            ++checked;
            frames(5);
        }
        // At 0.02 s a frame, a step of 5 frames is 0.1 s, so about 2.6 s at full alpha gives some
        // 26 samples. A card that vanished early would otherwise pass with hardly a check.
        EXPECT_GT(checked, 20) << "checked through the card's seconds";
    }
}

}  // namespace
}  // namespace gametest
