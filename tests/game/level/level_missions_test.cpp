// The two mission levels as the game builds them: their markers are walked in the level's order,
// and the finish completes the level whether or not the mission was driven.

#include <gtest/gtest.h>

#include "engine/ui/button.h"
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

TEST_F(MissionLevels, TheMarkersAreWalkedInTheLevelsOrder) {
    struct Case {
        int level;
        const char* name;
        bool oneByOne;
        int pickups, dropOffs;
    };
    for (const Case c : {Case{5, "ThunderRidge", true, 2, 2}, Case{9, "SkyForge", false, 3, 3}}) {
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

        int reached = 0;
        while (eng::GameObject* marker = shownMarker()) {
            reach(marker->transform().position());
            ++reached;
            ASSERT_EQ(m.pickup_index + m.dropOff_index, reached) << "the shown marker counts once";
        }
        EXPECT_EQ(reached, c.pickups + c.dropOffs);
        EXPECT_TRUE(crossFinish());
        ASSERT_TRUE(runUntil([&] { return level().levelCompleteButtons.front()->interactable(); }, 400));
        EXPECT_TRUE(shown("Canvas/LevelCompletePanel"));
    }
}

TEST_F(MissionLevels, TheFinishCompletesALevelWhoseMissionWasNotDriven) {
    loadLevel(5);
    frames(5);
    EXPECT_TRUE(shown(kFinish));
    EXPECT_TRUE(crossFinish()) << "a mission gives nothing and holds nothing back";
    EXPECT_EQ(mission().pickup_index, 0);
}

}  // namespace
}  // namespace gametest
