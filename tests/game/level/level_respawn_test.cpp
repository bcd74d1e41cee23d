// The respawn of a paid continue on the real levels: at every coin of every level the car is put
// on the track's centre line facing down the road, at rest, and a player who holds the throttle
// from there, steering down the road, stays on it.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/guide_line.h"
#include "game/driving/autopilot.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/driving/track_path.h"
#include "game/level/gameplay_handler.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

constexpr const char* kOffer = "Canvas/WatchVideoPanel";

class LevelRespawn : public LevelFixture, public testing::WithParamInterface<int> {
protected:
    const std::vector<eng::vec3>& centreLine() { return engine().scene().requireObjectOfType<game::TrackPath>().points; }
    // Half the road's width, from the level's road ribbons.
    float halfWidth() {
        float w = 0.0f;
        for (auto* r : engine().scene().findObjectsOfType<eng::MeshRenderer>())
            if (r->gameObject().name().starts_with("RoadMesh")) w = std::max(w, r->mesh.width);
        return w / 2.0f;
    }
    // A fall below coin `i` and a continue watched to the end, as the offer's button gives it.
    void fallAndContinueAt(size_t i) {
        const eng::vec3 c = level().coins.at(i)->transform().position();
        teleport({c.x, c.y - 20.0f, c.z});  // straight under the coin: the nearest by far
        player().isfall = true;
        level().LevelFailed();
        ASSERT_TRUE(shown(kOffer));
        level().VideoWatchedTest();
    }
};

TEST_P(LevelRespawn, AtEveryCoinTheCarFacesDownTheRoadAndThrottleKeepsItOnTheRoad) {
    const int lv = GetParam();
    loadLevel(lv);
    frames(5);
    const float half = halfWidth();
    ASSERT_GT(half, 1.0f);
    const auto& line = centreLine();
    std::vector<eng::vec3> flat;
    for (eng::vec3 p : line) flat.push_back({p.x, 0.0f, p.z});
    // Metres from the centre line across the road (seen from above).
    auto lateral = [&](eng::vec3 p) { return eng::nearestOnLine(flat, {p.x, 0.0f, p.z}).distance; };
    auto& driver = vehicle().addComponent<game::Autopilot>();
    driver.human = true;
    driver.steadySpeed = 60.0f;  // more than 3 s can reach: the throttle stays held
    driver.setEnabled(false);
    for (size_t i = 0; i < level().coins.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(lv) + ", coin " + std::to_string(i) + " (" + level().coins[i]->name() + ")");
        level().currentLevel_Ttime = 1000.0f;  // the clock is not what this is about
        fallAndContinueAt(i);
        ASSERT_FALSE(shown(kOffer));
        const eng::vec3 coin = level().coins[i]->transform().position();
        const eng::vec3 at = vehicle().transform().position();
        const eng::LinePlace on = eng::nearestOnLine(line, at);
        EXPECT_LT(lateral(at), 0.05f) << "over the centre line";
        EXPECT_NEAR(at.y, coin.y, 1e-3f) << "at the lifted coin's height";
        EXPECT_LT(glm::length(eng::vec2(at.x - coin.x, at.z - coin.z)), half) << "beside the coin";
        EXPECT_GT(glm::dot(vehicle().transform().forward(), eng::directionOnLine(line, on)), 0.999f) << "facing down the road";
        EXPECT_GT(vehicle().transform().up().y, 0.95f) << "upright";
        EXPECT_EQ(body().velocity(), eng::vec3(0.0f));
        EXPECT_EQ(body().angularVelocity(), eng::vec3(0.0f));

        // A player who holds the throttle and steers down the road, on the keys.
        driver.setEnabled(true);
        runGame(3.0);
        driver.setEnabled(false);
        EXPECT_FALSE(shown(kOffer)) << "the car fell off";
        const eng::vec3 now = vehicle().transform().position();
        EXPECT_LT(lateral(now), half) << "off the side of the road";
        EXPECT_NEAR(now.y, eng::nearestOnLine(line, now).point.y, 3.0f) << "not on the road's level";
        EXPECT_GT(glm::distance(now, at), 3.0f) << "it drove on";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRespawn, testing::Range(0, 15),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace gametest
