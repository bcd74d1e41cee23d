// The two mission levels as the game builds them: their markers are walked in the level's order,
// and the finish only takes the car once the last marker has been reached.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/driving/driver_pickup_handler.h"
#include "game/level/gameplay_handler.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

constexpr const char* kFinish = "Finish/EndVolume";

class MissionLevels : public LevelFixture {
protected:
    game::DriverPickupHandler& mission() const { return engine().scene().requireObjectOfType<game::DriverPickupHandler>(); }
    // Drives into the marker at `where` and out of it again, back to the start line.
    void reach(eng::vec3 where) {
        teleport(where + eng::vec3(0.0f, 0.6f, 0.0f));
        frames(2);
        teleport(kStart);
        frames(2);
    }
    // The marker waited for that is shown now: in one-by-one order only one of the two is.
    eng::GameObject* shownMarker() const {
        for (auto list : {game::MissionList::Pickups, game::MissionList::DropOffs})
            if (auto* m = mission().currentMarker(list); m && m->activeInHierarchy()) return m;
        return nullptr;
    }
    bool finished() const { return !level().useTimer; }
    // Drives into the finish volume's place, shown or not, and reports whether the level finished.
    bool crossFinish() {
        teleport(object("Finish").transform().position() + eng::vec3(0.0f, 0.6f, 0.0f));
        frames(3);
        const bool done = finished();
        if (!done) {
            teleport(kStart);
            frames(2);
        }
        return done;
    }
    static constexpr eng::vec3 kStart{0.0f, 1.2f, 0.0f};
};

TEST_F(MissionLevels, TheFinishTakesTheCarOnlyAfterTheLastDropOff) {
    struct Case {
        int level;
        const char* name;
        bool oneByOne;
        int pickups, dropOffs;
        const char* headline;
    };
    for (const Case c : {Case{5, "ThunderRidge", true, 2, 2, "Pick up, drop off, finish in 40 s"},
                         Case{9, "SkyForge", false, 3, 3, "Pick up, drop off, finish in 77 s"}}) {
        SCOPED_TRACE(c.name);
        loadLevel(c.level);
        frames(5);
        game::DriverPickupHandler& m = mission();
        const auto& rec = m.levels_Data.at(static_cast<size_t>(c.level));
        EXPECT_EQ(rec.one_By_One, c.oneByOne);
        ASSERT_EQ(rec.pick_Objects.size(), static_cast<size_t>(c.pickups));
        ASSERT_EQ(rec.dropOff_Objects.size(), static_cast<size_t>(c.dropOffs));
        EXPECT_TRUE(m.levels_Data.at(0).pick_Objects.empty()) << "a level without a mission has a placeholder";
        EXPECT_TRUE(rec.pick_Objects[0]->activeInHierarchy());
        EXPECT_EQ(rec.dropOff_Objects[0]->activeInHierarchy(), !c.oneByOne) << "separate order: the level shows its first drop-off";
        EXPECT_EQ(object("Canvas/GameplayPanel/GoalBanner/Headline").getComponent<eng::Text>()->text, c.headline)
            << "the goals say the points come first";
        EXPECT_FALSE(shown(kFinish));
        EXPECT_FALSE(crossFinish()) << "the finish waits for the mission";

        int reached = 0;
        while (eng::GameObject* marker = shownMarker()) {
            const bool last = reached + 1 == c.pickups + c.dropOffs;
            if (last) {
                EXPECT_FALSE(crossFinish()) << "one drop-off still to do";
            }
            reach(marker->transform().position());
            ++reached;
            ASSERT_EQ(m.pickup_index + m.dropOff_index, reached) << "the shown marker counts once";
        }
        EXPECT_EQ(reached, c.pickups + c.dropOffs);
        EXPECT_TRUE(m.done());
        EXPECT_TRUE(shown(kFinish)) << "the mission done, the finish shows";
        EXPECT_TRUE(crossFinish());
        ASSERT_TRUE(runUntil([&] { return level().levelCompleteButtons.front()->interactable(); }, 400));
        EXPECT_TRUE(shown("Canvas/LevelCompletePanel"));
    }
}

TEST_F(MissionLevels, AContinueDoesNotOpenTheFinishBeforeTheMissionIsDone) {
    loadLevel(5);
    frames(5);
    reach(mission().currentMarker(game::MissionList::Pickups)->transform().position());
    level().LevelFailed();
    frames(2);
    // The rewarded video's continue, which shows the completion volume again.
    level().VideoWatchedTest();
    level().completeCollider->setActive(true);
    frames(2);
    EXPECT_FALSE(shown(kFinish)) << "three markers still to reach";
    EXPECT_FALSE(crossFinish());
}

}  // namespace
}  // namespace gametest
