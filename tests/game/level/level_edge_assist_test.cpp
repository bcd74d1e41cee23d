// The teaching levels' soft edges, in the real level scene on real Bullet: a new player's drive by
// keys that runs wide out of Sky Run's first bend, and would leave the road, is steered back by the
// road's aid and stays on; the same drive without the aid falls.
#include <gtest/gtest.h>

#include "engine/vehicle/guide_line.h"
#include "game/driving/edge_assist.h"
#include "game/driving/track_path.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

class EdgeAssistLevel : public LevelFixture {
protected:
    // Sky Run by keys as a beginner drives it: full throttle, two taps through the first right-hand
    // bend that leave the car running wide, then nothing. Returns the car's height above the centre
    // line nearest to it after `seconds` (about 0.8 m on the road, far below after a fall).
    float driveWide(bool withAid, double seconds) {
        loadLevel(0);
        frames(1);
        auto* aid = engine().scene().findObjectOfType<game::EdgeAssist>();
        EXPECT_NE(aid, nullptr) << "the first level has soft edges";
        if (aid && !withAid) aid->gameObject().setActive(false);
        const std::pair<double, const char*> keys[] = {
            {0.3, "press Up"}, {3.75, "press Right"}, {4.3, "release Right"}, {4.85, "press Right"}, {5.15, "release Right"}};
        double at = 0.0;
        for (const auto& [when, what] : keys) {
            runGame(when - at);
            act(what);
            at = when;
        }
        runGame(seconds - at);
        const auto& line = engine().scene().requireObjectOfType<game::TrackPath>().points;
        const eng::vec3 p = vehicle().transform().position();
        return p.y - eng::nearestOnLine(line, p).point.y;
    }
};

TEST_F(EdgeAssistLevel, ABeginnersWideLineStaysOnTheRoadWithTheAidAndFallsWithout) {
    EXPECT_GT(driveWide(true, 8.0), 0.0f) << "with the aid the car is still on the road";
    endEngine();
    EXPECT_LT(driveWide(false, 8.0), -3.0f) << "without it the same keys leave the road";
}

}  // namespace
}  // namespace gametest
