// Pickup and drop-off missions: the marker order as rules, then the real scenes driven headless,
// with the car put into the markers' trigger volumes.
#include <gtest/gtest.h>

#include "game/driving/driver_pickup_handler.h"
#include "game/driving/mission_rules.h"
#include "game/driving/test_script.h"
#include "game/menu/ui_handler.h"
#include "tests/game/driving/test_scene.h"

namespace gametest {
namespace {

using game::MarkerRef;
using game::MissionList;

// Each row passes the counters as they stand after the reached marker has been counted. In every
// row the marker shown has the index held by the counter of its own list: pickups 2 and dropOffs 1
// in one by one order give drop-off 1.
TEST(MissionRules, TheMarkerShownAfterAPointReached) {
    struct Case {
        const char* name;
        bool pickup;  // a pickup reached; else a drop-off
        bool oneByOne;
        int pickups, dropOffs;  // counters after counting it
        MarkerRef shown;
    };
    const Case cases[] = {
        {"one by one: pickup k is followed by drop-off k", true, true, 1, 0, {MissionList::DropOffs, 0}},
        {"one by one: the second pickup, its drop-off", true, true, 2, 1, {MissionList::DropOffs, 1}},
        {"one by one: a drop-off shows the next pickup", false, true, 1, 1, {MissionList::Pickups, 1}},
        {"separate: a pickup shows the next pickup", true, false, 1, 0, {MissionList::Pickups, 1}},
        {"separate: a drop-off shows the next drop-off", false, false, 3, 1, {MissionList::DropOffs, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pickup ? game::markerAfterPickup(c.oneByOne, c.pickups, c.dropOffs)
                           : game::markerAfterDropOff(c.oneByOne, c.pickups, c.dropOffs),
                  c.shown);
    }
    // Counting moves the counter one past the marker reached, so the marker to hide is the counter
    // minus one. Valid list positions run from 0 to size - 1, which makes 2 of 2 and -1 both off
    // the list.
    EXPECT_EQ(game::markerToHide(2), 1) << "the hide takes the counter as it is when it runs";
    EXPECT_FALSE(game::onList(2, 2)) << "a counter past its list shows nothing";
    EXPECT_FALSE(game::onList(-1, 2));
    EXPECT_TRUE(game::advancesPair(1, 2));
    EXPECT_FALSE(game::advancesPair(2, 2)) << "the last drop-off reached, a drop-off changes nothing";
}

// levelSelected and dropIndex are static and outlive a scene, so they are reset on both sides of
// each test. A test that needs another level sets it before constructing its TestScene, because
// the constructor already loads the scene.
class Missions : public ::testing::Test {
protected:
    void SetUp() override {
        game::UIHandler::levelSelected = 0;
        game::TestScript::dropIndex = 0;
    }
    void TearDown() override {
        game::UIHandler::levelSelected = 0;
        game::TestScript::dropIndex = 0;
    }
    // Drives into the marker at `path` and back out to the start line.
    static void reach(TestScene& s, std::string_view path) {
        // The two frames at the marker give physics time to report the entry, and the trip back
        // makes a later visit a new entry. One call costs four frames, 0.08 s of game time, which
        // counts towards the 10 s hide delays in the tests.
        s.teleport("Car", s.object(path).transform().position() + eng::vec3(0.0f, -0.1f, 0.0f));
        s.frames(2);
        s.teleport("Car", {0.0f, 0.9f, 0.0f});
        s.frames(2);
    }
};

TEST_F(Missions, OneByOnePickupThenItsDropOffWithTheReachedMarkerHiddenTenSecondsLater) {
    TestScene s("tests/game/driving/data/scenes/pickup_missions.json");
    s.frames(1);
    auto& m = s.component<game::DriverPickupHandler>("Missions");
    EXPECT_TRUE(s.shown("Pickup0"));
    EXPECT_FALSE(s.shown("DropOff0"));

    reach(s, "DropOff0");  // hidden: reports nothing
    EXPECT_EQ(m.dropOff_index, 0);
    reach(s, "Pickup0");
    EXPECT_EQ(m.pickup_index, 1);
    EXPECT_TRUE(s.shown("DropOff0")) << "pickup 0 is followed by drop-off 0";
    reach(s, "Pickup0");  // still shown during its wait, but no longer the marker waited for
    EXPECT_EQ(m.pickup_index, 1);
    EXPECT_FALSE(s.shown("Pickup1"));

    // The second reach of Pickup0 has used up to 0.16 s since the first, so this stops at about
    // 9.66 s, short of the 10 s delay. The next 0.6 s crosses it.
    s.runGame(9.5);
    EXPECT_TRUE(s.shown("Pickup0"));
    s.runGame(0.6);
    EXPECT_FALSE(s.shown("Pickup0")) << "10 s of game time after it was reached";

    reach(s, "DropOff0");
    EXPECT_EQ(m.dropOff_index, 1);
    EXPECT_TRUE(s.shown("Pickup1"));
    reach(s, "Pickup1");
    EXPECT_TRUE(s.shown("DropOff1"));
    reach(s, "DropOff1");
    EXPECT_EQ(m.pickup_index, 2);
    EXPECT_EQ(m.dropOff_index, 2);
    // DropOff0 and DropOff1 were reached well under a second apart, so the drop-off counter is 2
    // when either hide runs. Both work out 2 - 1 = 1 and hide DropOff1, leaving DropOff0 on
    // screen.
    s.runGame(10.1);
    EXPECT_TRUE(s.shown("DropOff0")) << "both drop-offs within 10 s: both hides took the later marker";
    EXPECT_FALSE(s.shown("Pickup1"));
    EXPECT_FALSE(s.shown("DropOff1"));
    EXPECT_FALSE(s.shown("Pickup0")) << "past the last marker the mission shows nothing more";
    EXPECT_EQ(s.logged("error: Missions/DriverPickupHandler"), 0);
}

TEST_F(Missions, SeparateOrderAdvancesEachListAndTwoQuickPickupsHideTheLaterMarkerTwice) {
    game::UIHandler::levelSelected = 1;
    TestScene s("tests/game/driving/data/scenes/pickup_missions.json");
    s.frames(1);
    auto& m = s.component<game::DriverPickupHandler>("Missions");
    EXPECT_TRUE(s.shown("SepPickup0"));
    EXPECT_TRUE(s.shown("SepDropOff0")) << "the level's own setup shows it";

    reach(s, "SepPickup0");
    EXPECT_TRUE(s.shown("SepPickup1")) << "the next pickup at once";
    s.runGame(2.0);
    reach(s, "SepPickup1");
    EXPECT_EQ(m.pickup_index, 2);
    EXPECT_TRUE(s.shown("SepPickup2"));
    // SepPickup1 was reached about 2 s after SepPickup0, before the first hide was due. Both hides
    // therefore find pickup_index at 2 and act on index 1.
    s.runGame(10.0);
    EXPECT_TRUE(s.shown("SepPickup0")) << "both hides took pickup_index - 1, the later marker";
    EXPECT_FALSE(s.shown("SepPickup1"));

    reach(s, "SepDropOff0");
    EXPECT_EQ(m.dropOff_index, 1);
    EXPECT_TRUE(s.shown("SepDropOff1"));
    // Only one drop-off has been counted here, so the hide works out 1 - 1 = 0 and takes the
    // marker that was really reached.
    s.runGame(10.1);
    EXPECT_FALSE(s.shown("SepDropOff0"));
}

TEST_F(Missions, ALevelWithoutARecordIsOneErrorLineAndShowsNothing) {
    game::UIHandler::levelSelected = 5;
    TestScene s("tests/game/driving/data/scenes/pickup_missions.json");
    s.frames(1);
    EXPECT_FALSE(s.shown("Pickup0"));
    EXPECT_FALSE(s.shown("SepPickup0"));
    int errors = 0;
    // Each log line that contains the text adds one, so a repeated report would fail the check
    // below as surely as a missing one.
    for (const auto& l : s.engine().log().lines()) errors += l.find("levels_Data") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(Missions, TheWalkAlternatesPickupAndDropOffAndKeepsItsPairAcrossRestarts) {
    TestScene s("tests/game/driving/data/scenes/pickup_walk.json");
    s.frames(1);
    EXPECT_TRUE(s.shown("Walk/Pickup0"));
    EXPECT_FALSE(s.shown("Walk/DropOff0"));
    reach(s, "Walk/Pickup0");
    EXPECT_TRUE(s.shown("Walk/DropOff0"));
    EXPECT_FALSE(s.shown("Walk/Pickup0"));
    reach(s, "Walk/DropOff0");
    EXPECT_EQ(game::TestScript::dropIndex, 1);
    EXPECT_TRUE(s.shown("Walk/Pickup1"));
    EXPECT_FALSE(s.shown("Walk/DropOff0"));

    // dropIndex is static, so it is still 1 after the reload, and the fresh scene objects start
    // from pair 1 instead of pair 0.
    s.reload();  // the level started again goes on from the pair reached
    s.frames(1);
    EXPECT_FALSE(s.shown("Walk/Pickup0"));
    EXPECT_TRUE(s.shown("Walk/Pickup1"));
    reach(s, "Walk/Pickup1");
    reach(s, "Walk/DropOff1");
    EXPECT_EQ(game::TestScript::dropIndex, 2);
    EXPECT_FALSE(s.shown("Walk/DropOff1"));
    for (const char* p : {"Walk/Pickup0", "Walk/Pickup1", "Walk/DropOff0"}) EXPECT_FALSE(s.shown(p)) << p;

    // The walk hid this marker when it was reached, and a hidden marker reports nothing, so it has
    // to be switched on by hand before the car can enter it again. It must then stay shown, as no
    // hide follows either.
    s.component<game::TestScript>("Car").dropoff_Points[1]->setActive(true);
    s.frames(1);
    reach(s, "Walk/DropOff1");  // every pair done: changes nothing
    EXPECT_EQ(game::TestScript::dropIndex, 2);
    EXPECT_TRUE(s.shown("Walk/DropOff1"));
}

}  // namespace
}  // namespace gametest
