// The drive does not depend on the frame length: the same input script, played on the real level at
// different fixed frame lengths, drives the car along the same line, step for step, down the first
// straight and over the edge of the first bend, falling (with the airborne pull) until the fail
// volume stops the run.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/ghost/ghost_racer.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

// Full throttle, two steering strokes and the boost key, at times that fall between the frames of
// every frame length below; too fast for the bend, the car leaves the track there.
constexpr const char* kScript =
    "time 0.31 press Up\n"
    "time 2.07 press Right\n"
    "time 2.29 release Right\n"
    "time 3.53 press Left\n"
    "time 3.71 release Left\n"
    "time 5.13 press Shift\n"
    "time 6.47 release Shift\n";

struct Drive {
    std::vector<eng::vec3> line;  // the car at the start of every physics step, until the run stopped
    bool flew = false;            // it left the ground at some frame
};

class LevelFrameLength : public LevelFixture {
protected:
    Drive drive(float frameSeconds, double gameSeconds) {
        endEngine();
        makeEngine();
        loadLevel(0);
        engine().setInputScript(eng::InputScript::parse(kScript));
        Drive d;
        while (engine().time().fixedTime < gameSeconds - 1e-9) {
            engine().runFrame(frameSeconds);
            d.flew |= !player().grounded;
        }
        for (const auto& s : engine().scene().requireObjectOfType<game::GhostRacer>().recording().samples)
            d.line.push_back(game::dequantise(s).position);
        return d;
    }
};

TEST_F(LevelFrameLength, TheSameInputScriptDrivesTheSameLineAtAnyFrameLength) {
    const Drive reference = drive(0.02f, 10.0);
    ASSERT_GE(reference.line.size(), 250u);
    EXPECT_TRUE(reference.flew) << "the drive is to fall, where the airborne pull acts";
    EXPECT_GT(glm::distance(reference.line.front(), reference.line.back()), 60.0f) << "the car is to drive off";
    // Frames of at most one physics step each: the pull, once a frame, reaches every step alike.
    for (const float frame : {0.0166f, 0.0125f, 0.01f}) {
        SCOPED_TRACE(frame);
        const Drive other = drive(frame, 10.0);
        EXPECT_EQ(other.line.size(), reference.line.size()) << "the fall stops the run at the same step";
        const size_t n = std::min(reference.line.size(), other.line.size());
        float worst = 0.0f;
        for (size_t i = 0; i < n; ++i) worst = std::max(worst, glm::distance(reference.line[i], other.line[i]));
        EXPECT_LT(worst, 0.001f) << "metres between the two drives at the same physics step";
    }
}

}  // namespace
}  // namespace gametest
