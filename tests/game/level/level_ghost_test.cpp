// Racing against the best run in the real level scene: a finished run is kept and drives along as
// the next attempt's ghost, in step with game time, with split times against it; the instant retry
// starts the level over as the panels' Restart does.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/driving/autopilot_run.h"
#include "game/flow/saved_keys.h"
#include "game/ghost/ghost_racer.h"
#include "game/ghost/run_file.h"
#include "game/ghost/split_rules.h"
#include "game/level/gameplay_handler.h"
#include "tests/game/level/level_fixture.h"
#include "tests/game/level/temp_dir.h"

namespace gametest {
namespace {

// Checks what one attempt leaves behind for the next, with an autopilot at the wheel. It finishes
// level 0 with preferences and run files in a temporary folder, key R starts over, and the
// GhostRacer then plays back the stored samples while it records the new attempt. Both advance by
// physics steps of 0.02 seconds, so the checks compare step counts, not clock times. The finish
// has to come before the retry, since without a best run there is no ghost. The last test needs no
// stored run and compares three ways of starting over.
constexpr const char* kSplit = "Canvas/GameplayPanel/Split";
constexpr const char* kNewBest = "Canvas/LevelCompletePanel/Card/NewBest";

class LevelGhost : public LevelFixture {
protected:
    game::GhostRacer& racer() const { return engine().scene().requireObjectOfType<game::GhostRacer>(); }
    std::string text(std::string_view path) const { return object(path).getComponent<eng::Text>()->text; }
    // The autopilot to the complete panel's buttons; whether it got there.
    bool drive() {
        game::AutopilotRun run(0);
        // 4500 frames at 50 a second give the run 90 seconds. A run that times out stops at the
        // first condition, before the outcome is read, and one that ends without a finish gives
        // false as well.
        return runUntil([&] { return run.step(engine()); }, 90 * 50) && run.outcome() && run.outcome()->finished;
    }
};

TEST_F(LevelGhost, AFinishedRunDrivesAlongAsTheNextAttemptsGhost) {
    TempDir dir;
    makeEngine(dir.path().string());
    loadLevel(0);
    frames(1);
    EXPECT_EQ(racer().ghost(), nullptr) << "no best run yet";
    ASSERT_TRUE(drive());
    const std::string file = game::bestRunPath(dir.path().string(), 0, 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(racer().savedAsBest());
    // Copied before the retry, which starts a new recording. A finishStep of 1000, for example,
    // stands for 1000 * 0.02 = 20 seconds on the panel.
    const int firstTime = racer().recording().finishStep;
    EXPECT_EQ(int(racer().recording().samples.size()), firstTime) << "one sample a physics step, up to the finish";
    EXPECT_TRUE(shown(kNewBest)) << "the first finish is the best so far";
    EXPECT_EQ(text("Canvas/LevelCompletePanel/Card/RunTime"), "Time " + game::raceTime(float(firstTime) * 0.02f));

    act("tap R");
    frames(1);
    ASSERT_TRUE(racer().best());
    EXPECT_EQ(racer().best()->finishStep, firstTime);
    eng::GameObject* ghost = racer().ghost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->activeInHierarchy()) << "GhostOn is on when never set";
    std::vector<eng::Collider*> colliders;
    ghost->getComponentsInChildren(colliders, true);
    EXPECT_TRUE(colliders.empty()) << "the ghost touches nothing";
    std::vector<eng::MeshRenderer*> looks;
    ghost->getComponentsInChildren(looks, true);
    // Without this the loop below would pass on a ghost that draws nothing.
    ASSERT_FALSE(looks.empty());
    for (auto* mr : looks) {
        EXPECT_FALSE(mr->castShadows);
        for (const auto& m : mr->materialsView()) EXPECT_LT(m.color.a, 0.5f) << "see-through";
    }

    runGame(2.0);
    // Two seconds of game time bring the ghost to about step 100, so the sample at before - 1
    // exists. The drawn position lies between two samples, hence the distance to the nearer one
    // has to stay under 0.05.
    const int before = racer().ghostStep();
    const eng::vec3 at = ghost->transform().position();
    // Drawn between the last two steps, as the car is.
    const float off = std::min(glm::distance(at, racer().best()->sample(size_t(before - 1)).position),
                               glm::distance(at, racer().best()->sample(size_t(before)).position));
    EXPECT_LT(off, 0.05f) << "on its recorded line";
    act("tap Escape");
    frames(60);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(racer().ghostStep(), before + 1) << "the ghost waits while paused (one step ran before the pause)";
    const int paused = racer().ghostStep();
    frames(30);
    EXPECT_EQ(racer().ghostStep(), paused);
    act("tap Escape");
    frames(10);
    EXPECT_GT(racer().ghostStep(), paused) << "and drives on with the game";

    // The same autopilot again: every split ties with the best, and a tie is no new best.
    act("tap R");
    game::AutopilotRun again(0);
    // The result of step() is dropped here: the wait ends when the first split shows, not at the
    // end of the run. The same AutopilotRun goes on below.
    ASSERT_TRUE(runUntil([&] { again.step(engine()); return shown(kSplit); }, 60 * 50)) << "level 0 has a checkpoint";
    // A tie is a delta of zero, shown with a minus sign and in the success colour.
    EXPECT_EQ(text(std::string(kSplit) + "/Delta"), "-0.00");
    EXPECT_EQ(object(std::string(kSplit) + "/Delta").getComponent<eng::Text>()->color.themeKey, "success");
    // The autopilot takes no step in these 2.5 seconds, so the second run's time is not assumed to
    // equal the first; the panel check at the end reads it from the new recording.
    runGame(2.5);
    EXPECT_FALSE(shown(kSplit)) << "a split shows for two seconds";
    ASSERT_TRUE(runUntil([&] { return again.step(engine()); }, 90 * 50));
    EXPECT_FALSE(racer().savedAsBest());
    EXPECT_FALSE(shown(kNewBest));
    EXPECT_EQ(text("Canvas/LevelCompletePanel/Card/RunTime"),
              "Time " + game::raceTime(float(racer().recording().finishStep) * 0.02f) + "   Best " + game::raceTime(float(firstTime) * 0.02f));
}

TEST_F(LevelGhost, TheGhostSwitchIsSavedAndHidesTheGhost) {
    TempDir dir;
    makeEngine(dir.path().string());
    loadLevel(0);
    ASSERT_TRUE(drive());
    act("tap R");
    frames(1);
    ASSERT_NE(racer().ghost(), nullptr);
    act("tap Escape");
    act("click Canvas/PausePanel/Card/Ghost");
    // The fallback is 1, so a 0 has to come from a stored value.
    EXPECT_EQ(prefs().getInt(game::kGhostOn, 1), 0);
    EXPECT_FALSE(racer().ghost()->activeSelf());
    act("tap R");
    frames(1);
    EXPECT_FALSE(racer().ghost()->activeSelf()) << "off stays off on the next attempt";
}

TEST_F(LevelGhost, TheGhostAndTheRecordingWaitWhileTheContinueOfferIsUp) {
    TempDir dir;
    makeEngine(dir.path().string());
    loadLevel(0);
    ASSERT_TRUE(drive());
    act("tap R");
    frames(10);
    // Coin 2 gives the x and z; the height is 12 above the fail volume's position, so the car
    // drops towards it. At a gravity of 9.81 a fall of 12 takes about 1.6 seconds, or 78 frames,
    // within the 120 allowed.
    const eng::vec3 c = level().coins.at(2)->transform().position();
    teleport({c.x, object("SkyRunData/FailVolume").transform().position().y + 12.0f, c.z});
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/WatchVideoPanel"); }, 120)) << "the fall offers a continue";
    const int at = racer().ghostStep();
    const size_t samples = racer().recording().samples.size();
    frames(100);
    EXPECT_EQ(racer().ghostStep(), at);
    EXPECT_EQ(racer().recording().samples.size(), samples);
}

// The retry key and the panels' Restart leave the level in the same fresh state.
TEST_F(LevelGhost, InstantRetryStartsOverAsRestartDoes) {
    struct Case {
        const char* name;
        std::vector<const char*> actions;
    };
    const Case cases[] = {
        {"key R while driving", {"tap R"}},
        {"key R while paused", {"tap Escape", "tap R"}},
        {"the pause panel's Restart", {"tap Escape", "click Canvas/PausePanel/Card/Restart"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadLevel(1);
        // The key is released again before the retry, or the fresh car would drive off during the
        // checks.
        act("press Up");
        runGame(4.0);
        act("release Up");
        // The car must really have left the start, or finding it there afterwards would prove
        // nothing.
        ASSERT_GT(glm::distance(vehicle().transform().position(), eng::vec3(0.0f, 1.2f, 0.0f)), 5.0f);
        for (const char* a : c.actions) act(a);
        frames(1);
        auto& gh = level();
        EXPECT_EQ(gh.coins_Collected, 0);
        EXPECT_NEAR(gh.currentLevel_Ttime, gh.levels_Data.at(1).total_Time - kFrame, 1e-4f) << "one frame into the new run";
        EXPECT_TRUE(gh.useTimer);
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_FALSE(shown("Canvas/PausePanel"));
        EXPECT_FALSE(shown("Canvas/LoadingPanel")) << "no loading panel";
        EXPECT_LT(glm::distance(vehicle().transform().position(), eng::vec3(0.0f, 1.2f, 0.0f)), 1.0f) << "back at the start";
        // The four seconds driven before the retry are about 200 steps, so a recording that
        // carried on would be far longer than this.
        EXPECT_LE(racer().recording().samples.size(), 2u) << "the recording starts over";
    }
}

}  // namespace
}  // namespace gametest
