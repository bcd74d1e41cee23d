// The free orbit of a camera rig: a drag turns it about its point at the same distance, facing the
// point; no drag, or the control switched off, leaves the rig where it is.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/orbit_control.h"

namespace eng {
namespace {

class Orbit : public testing::Test {
protected:
    void SetUp() override {
        rig = &engine.scene().createObject("Rig");
        rig->transform().setPositionAndRotation({0.0f, 2.0f, -10.0f}, quat(1.0f, 0.0f, 0.0f, 0.0f));
        orbit = &rig->addComponent<OrbitControl>();
        orbit->target = {0.0f, 2.0f, 0.0f};
        orbit->setEnabled(false);
        orbit->setEnabled(true);  // takes the placement above
        engine.runFrame(0.02f);
    }
    // Holds the pointer at `from`, then moves it to `to` one frame later.
    void dragFrames(vec2 from, vec2 to) {
        engine.input().setPointerHeld(true);
        engine.input().setMousePosition(from);
        engine.runFrame(0.02f);
        engine.input().setMousePosition(to);
        engine.runFrame(0.02f);
        engine.input().setPointerHeld(false);
        engine.runFrame(0.02f);
    }
    Engine engine;
    GameObject* rig = nullptr;
    OrbitControl* orbit = nullptr;
};

TEST_F(Orbit, ADragTurnsTheRigAboutItsPointAtTheSameDistanceFacingIt) {
    EXPECT_NEAR(orbit->yaw(), 0.0f, 1e-4f);
    EXPECT_NEAR(orbit->pitch(), 0.0f, 1e-4f);
    dragFrames({100.0f, 100.0f}, {460.0f, 100.0f});  // 360 pixels at 0.25 degrees a pixel
    EXPECT_NEAR(orbit->yaw(), 90.0f, 1e-3f);
    const vec3 p = rig->transform().position();
    EXPECT_NEAR(glm::length(p - orbit->target), 10.0f, 1e-3f);
    EXPECT_NEAR(p.x, -10.0f, 1e-3f) << "a quarter turn from behind the point to its left";
    const vec3 towards = glm::normalize(orbit->target - p);
    EXPECT_NEAR(glm::dot(rig->transform().forward(), towards), 1.0f, 1e-4f);
}

TEST_F(Orbit, PitchStopsAtItsLimits) {
    dragFrames({0.0f, 0.0f}, {0.0f, 4000.0f});
    EXPECT_FLOAT_EQ(orbit->pitch(), orbit->maxPitch);
    EXPECT_GT(rig->transform().position().y, orbit->target.y) << "looking down from above";
    dragFrames({0.0f, 4000.0f}, {0.0f, -4000.0f});
    EXPECT_FLOAT_EQ(orbit->pitch(), orbit->minPitch);
}

TEST_F(Orbit, NoDragOrSwitchedOffLeavesTheRig) {
    const vec3 start = rig->transform().position();
    engine.input().setMousePosition({300.0f, 300.0f});
    engine.runFrame(0.02f);
    engine.input().setMousePosition({600.0f, 100.0f});  // moving without a press
    engine.runFrame(0.02f);
    EXPECT_EQ(rig->transform().position(), start);
    orbit->setEnabled(false);
    dragFrames({0.0f, 0.0f}, {300.0f, 0.0f});
    EXPECT_EQ(rig->transform().position(), start);
}

TEST_F(Orbit, SwitchedOnAgainItStartsFromWhereSomethingElsePutTheRig) {
    orbit->setEnabled(false);
    rig->transform().setPosition({10.0f, 2.0f, 0.0f});
    orbit->setEnabled(true);
    EXPECT_NEAR(orbit->yaw(), -90.0f, 1e-3f);
    dragFrames({0.0f, 0.0f}, {4.0f, 0.0f});
    EXPECT_NEAR(rig->transform().position().x, 10.0f * std::cos(glm::radians(1.0f)), 1e-2f) << "a small drag moves a little, no jump";
}

}  // namespace
}  // namespace eng
