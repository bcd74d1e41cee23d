// The autopilot drives each level to the finish; the saved progress, the complete panel's stars and
// counters, and the moment its buttons become usable follow from what the run collected; past the
// line the car brakes to a halt. The human autopilot, on keys and late, still finishes every level.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/ads/scripted_primary_network.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/driving/autopilot.h"
#include "game/driving/autopilot_run.h"
#include "game/flow/saved_keys.h"
#include "game/level/gameplay_handler.h"
#include "game/level/level_complete_handler.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

struct FinishCase {
    int level;
    int storedUnlock;    // "MaxClearedLevelNo" before the run
    int expectedUnlock;  // after it
    int previousStars;   // the level's stars key before the run
    bool spoilRun;       // at the finish: no coin and 1 s left, so the run rates 1 star
};

std::string caseName(const testing::TestParamInfo<FinishCase>& info) {
    return "Level" + std::to_string(info.param.level) + (info.param.spoilRun ? "OneStar" : "");
}

class AutopilotFinish : public LevelFixture, public testing::WithParamInterface<FinishCase> {};

TEST_P(AutopilotFinish, SavesProgressAndFillsTheCompletePanel) {
    const FinishCase c = GetParam();
    constexpr int kStartCash = 500;
    loadLevel(c.level);
    prefs().setInt(game::kPlayerCash, kStartCash);
    prefs().setInt(game::kMaxClearedLevelNo, c.storedUnlock);
    prefs().setInt(game::levelStarsKey(c.level), c.previousStars);
    auto& gh = level();
    const auto record = gh.levels_Data.at(static_cast<size_t>(c.level));
    ASSERT_EQ(gh.levelCompleteButtons.size(), 3u);

    game::AutopilotRun run(c.level);
    bool spoiled = false;
    double panelAt = -1.0, buttonsAt = -1.0;
    int coinsAtRating = -1, coinsAtCash = -1;
    float timeAtRating = 0.0f;
    for (int frame = 0; frame < 150 * 50 && !run.step(engine()); ++frame) {
        frames(1);
        if (c.spoilRun && !spoiled && !gh.useTimer) {
            spoiled = true;
            gh.coins_Collected = 0;
            gh.currentLevel_Ttime = 1.0f;
        }
        if (panelAt < 0 && gh.levelCompletePanel->activeSelf()) {
            panelAt = engine().time().time;
            coinsAtRating = gh.coins_Collected;
            timeAtRating = gh.currentLevel_Ttime;
        }
        if (coinsAtCash < 0 && prefs().getInt(game::kPlayerCash) != kStartCash) coinsAtCash = gh.coins_Collected;
        int usable = 0;
        for (auto* b : gh.levelCompleteButtons) usable += b->interactable() ? 1 : 0;
        if (usable > 0 && buttonsAt < 0) {
            buttonsAt = engine().time().time;
            EXPECT_EQ(usable, 3) << "the complete buttons become usable together";
            EXPECT_GE(coinsAtCash, 0) << "buttons usable before the cash was paid";
        }
    }
    ASSERT_TRUE(run.outcome().has_value()) << "the autopilot reached no outcome";
    ASSERT_TRUE(run.outcome()->finished) << run.outcome()->json();
    ASSERT_GE(panelAt, 0.0);
    ASSERT_GE(coinsAtCash, 0);

    const int coinStar = static_cast<float>(record.total_Coins) / 1.5f <= static_cast<float>(coinsAtRating) ? 1 : 0;
    const int timeStar = timeAtRating >= record.total_Time / 3.0f ? 1 : 0;
    const int stars = 1 + coinStar + timeStar;
    if (c.spoilRun) {
        ASSERT_EQ(stars, 1);
    }
    EXPECT_EQ(prefs().getInt(game::levelStarsKey(c.level)), stars);
    EXPECT_EQ(prefs().getInt(game::kMaxClearedLevelNo), c.expectedUnlock);
    const int reward = 100 + 20 * coinsAtCash;
    if (c.spoilRun) {
        EXPECT_EQ(reward, 100);
    }
    EXPECT_EQ(prefs().getInt(game::kPlayerCash), kStartCash + reward);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gh.stars.at(static_cast<size_t>(i))->activeSelf(), i < stars) << "star image " << i;
    EXPECT_EQ(gh.remainingTimeText->text, "0:" + std::to_string(static_cast<int>(std::lround(timeAtRating))) + ":16");
    auto* coinsCounter = gh.coinsCollectedText->gameObject().getComponent<game::LevelCompleteHandler>();
    auto* cashCounter = gh.totalCashText->gameObject().getComponent<game::LevelCompleteHandler>();
    ASSERT_TRUE(coinsCounter && cashCounter);
    EXPECT_EQ(coinsCounter->currentNumber, static_cast<float>(coinsAtCash));
    EXPECT_EQ(gh.coinsCollectedText->text, std::to_string(coinsAtCash));
    EXPECT_EQ(cashCounter->currentNumber, static_cast<float>(reward));
    EXPECT_EQ(gh.totalCashText->text, std::to_string(reward));

    // Stars 0.5 s apart, then the coin counter 1 s and the cash 1 s before the buttons; each timed
    // step may start up to a frame late (1.3 game frames during a boost).
    const double expected = 0.5 * stars + 2.0;
    EXPECT_NEAR(buttonsAt - panelAt, expected, (stars + 3) * kFrame * 1.3) << stars << " stars";

    EXPECT_FALSE(shown("Canvas/GameplayPanel"));
    EXPECT_FALSE(object(vehicle().name() + "/All Audio Sources").activeSelf()) << "the vehicle is silenced";
    EXPECT_FALSE(primaryAds().banner(0).isShown()) << "the top banner is hidden on the complete panel";
    const int interstitials = primaryAds().shows(eng::ScriptedAd::Interstitial);
    runGame(0.2);
    EXPECT_EQ(primaryAds().shows(eng::ScriptedAd::Interstitial), interstitials + 1)
        << "an ad follows the usable buttons (no video ready: the interstitial)";
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotFinish,
                         testing::Values(FinishCase{0, 0, 1, 0, false},   // the highest unlocked level
                                         FinishCase{1, 5, 5, 0, false},   // an earlier level unlocks nothing
                                         FinishCase{2, 2, 3, 0, false},
                                         FinishCase{13, 13, 14, 0, false},  // the last unlock
                                         FinishCase{14, 14, 14, 0, false},  // the last level unlocks nothing more
                                         FinishCase{0, 4, 4, 3, true}),   // a worse replay overwrites the stars
                         caseName);

class HumanAutopilotFinish : public LevelFixture, public testing::WithParamInterface<int> {};

// On/off keys through the keyboard's path and steering ramp, acting 150 ms late, as a player does:
// every level must still be finished before its time runs out (stars not required).
TEST_P(HumanAutopilotFinish, FinishesInTimeOnTheKeys) {
    const int lvl = GetParam();
    loadLevel(lvl);
    game::AutopilotRun run(lvl, game::Driver::Human);
    auto* car = vehicle().getComponent<eng::VehicleController>();
    ASSERT_NE(car, nullptr);
    float leftmost = 0.0f, rightmost = 0.0f;
    for (int frame = 0; frame < 150 * 50 && !run.step(engine()); ++frame) {
        frames(1);
        leftmost = std::min(leftmost, car->keySteer());
        rightmost = std::max(rightmost, car->keySteer());
    }
    ASSERT_TRUE(run.outcome().has_value()) << "the human autopilot reached no outcome";
    EXPECT_TRUE(run.outcome()->finished) << run.outcome()->json();
    EXPECT_GT(run.outcome()->timeLeft, 0.0f);
    EXPECT_LT(leftmost, -0.3f) << "it steered left on the keys";
    EXPECT_GT(rightmost, 0.3f) << "and right";
}

INSTANTIATE_TEST_SUITE_P(Levels, HumanAutopilotFinish, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

using EveryLevel = LevelFixture;

// Every level record, by the ideal autopilot: finished in time, with the time and the coin star.
// (The "human" one finishes the first three above; the level validator drives it through all of them.)
TEST_F(EveryLevel, TheIdealAutopilotFinishesItInTimeWithThreeStars) {
    loadLevel(0);
    const size_t count = level().levels_Data.size();
    ASSERT_GE(count, 15u) << "the level map offers fifteen levels";
    for (size_t lv = 0; lv < count; ++lv) {
        const std::string name = level().levels_Data.at(lv).name;
        SCOPED_TRACE(name);
        endEngine();
        loadLevel(static_cast<int>(lv));
        game::AutopilotRun run(static_cast<int>(lv));
        for (int frame = 0; frame < 150 * 50 && !run.step(engine()); ++frame) frames(1);
        ASSERT_TRUE(run.outcome().has_value()) << "no outcome in 150 s";
        EXPECT_TRUE(run.outcome()->finished) << run.outcome()->json();
        EXPECT_EQ(run.outcome()->stars, 3) << run.outcome()->json();
    }
}

using LevelFinish = LevelFixture;

TEST_F(LevelFinish, TheCarBrakesToAHaltOnTheRunoffAndStaysThere) {
    loadLevel(0);
    game::AutopilotRun run(0);
    auto* car = vehicle().getComponent<eng::VehicleController>();
    ASSERT_NE(car, nullptr);
    const std::string track = level().levels_Data.at(0).name + "Data/";
    const eng::vec3 line = object(track + "EndingPosition").transform().position();
    // The autopilot to the last straight, then the player's foot down: over the line near top speed.
    // The engine stops a second after the line (the finish's delay), 35 m on, near the runoff's start.
    ASSERT_TRUE(runUntil([&] { return run.step(engine()), glm::distance(vehicle().transform().position(), line) < 40.0f; }, 60 * 50));
    vehicle().getComponent<game::Autopilot>()->setEnabled(false);
    body().setVelocity(vehicle().transform().forward() * (car->topSpeedKmh / 3.6f));
    act("press Up");
    ASSERT_TRUE(runUntil([&] { return !car->engineRunning(); }, 5 * 50)) << "no finish";
    const eng::vec3 finish = car->transform().position();
    const float fromKmh = car->speedKmh();
    EXPECT_GT(fromKmh, 110.0f) << "over the line at speed";
    ASSERT_TRUE(runUntil([&] { return car->speedKmh() < 0.5f; }, 10 * 50)) << "still rolling 10 s after the finish";
    const eng::vec3 rest = car->transform().position();
    const eng::GameObject& runoff = object(track + "Runoff");
    const float toBarrier = glm::dot(object(track + "Barrier").transform().position() - rest, runoff.transform().forward());
    EXPECT_LT(glm::distance(rest, finish), 34.0f) << "from " << fromKmh << " km/h: as hard as the tyres allow";
    EXPECT_GT(glm::dot(rest - runoff.transform().position(), runoff.transform().forward()), -31.0f) << "on the runoff";
    EXPECT_GT(toBarrier, 12.0f) << "and well short of its barrier";
    EXPECT_EQ(car->wheelsOnGround(), 4);
    runGame(3.0);
    EXPECT_LT(glm::distance(car->transform().position(), rest), 0.05f) << "and held there, Up still held";
}

}  // namespace
}  // namespace gametest
