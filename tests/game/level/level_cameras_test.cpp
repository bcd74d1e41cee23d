// The level's cameras: the camera button's presets, the camera behaviours, and the drive camera
// kept in front of a wall that comes between it and the car.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/vehicle/drive_camera.h"
#include "game/driving/camera_handler.h"
#include "game/driving/camera_orbit.h"
#include "game/driving/camera_rules.h"
#include "game/driving/look_at_camera.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

class Cameras : public LevelFixture {
protected:
    // Looked up anew on each call, so a level must be loaded first and the object must carry a
    // DriveCamera.
    eng::DriveCamera& camera() { return *object("ZephCamera").getComponent<eng::DriveCamera>(); }
};

TEST_F(Cameras, TheCameraButtonCyclesThePresetsFromOne) {
    loadLevel(0);
    frames(2);
    // Three presets and four presses: the last row repeats the first, which checks that the cycle
    // wraps round.
    const struct {
        float distance, height, pitch;
    } expected[] = {{13.5f, 6.5f, 18.46f}, {14.7f, 11.1f, 28.8f}, {10.8f, 4.0f, 10.8f}, {13.5f, 6.5f, 18.46f}};
    for (int press = 0; press < 4; ++press) {
        SCOPED_TRACE(press + 1);
        act(press % 2 ? "tap C" : "click Canvas/GameplayPanel/CameraButton");  // the button and the camera key alike
        EXPECT_FLOAT_EQ(camera().distance, expected[press].distance);
        EXPECT_FLOAT_EQ(camera().height, expected[press].height);
        EXPECT_FLOAT_EQ(camera().angle, expected[press].pitch);
    }
    auto& handler = *object("ZephCamera").getComponent<game::CameraHandler>();
    // Calling the handler directly with an index past the three presets must change neither the
    // index nor the camera, which keeps the 13.5 m of the fourth press.
    handler.index = 5;
    handler.ChangeCamera();
    EXPECT_EQ(handler.index, 5) << "an index beyond the presets does nothing";
    EXPECT_FLOAT_EQ(camera().distance, 13.5f);
}

// The distance with a free view is measured first, and both the pull-in and the return are judged
// against it.
TEST_F(Cameras, TheDriveCameraStaysInFrontOfAWallAndEasesBackOut) {
    loadLevel(0);
    frames(30);
    const eng::vec3 car = vehicle().transform().position();
    const eng::vec3 free = object("ZephCamera").transform().position();
    const float full = glm::distance(free, car);
    // A wall across the line from the car to the camera, 4 m behind the car.
    const eng::vec3 back = glm::normalize(eng::vec3(free.x - car.x, 0.0f, free.z - car.z));
    auto& wall = engine().scene().createObject("Wall");
    // The wall is turned to face along the line, so its 0.5 m thickness lies along it and its near
    // face is 4.0 - 0.25 = 3.75 m behind the car.
    wall.transform().setPositionAndRotation(car + back * 4.0f + eng::vec3(0, 2, 0), game::lookRotation(eng::vec3(0), back));
    wall.addComponent<eng::BoxCollider>().setSize({30.0f, 30.0f, 0.5f});
    frames(2);
    const eng::vec3 held = object("ZephCamera").transform().position();
    EXPECT_LT(glm::dot(held - car, back), 4.0f - 0.25f) << "the camera stays on the car's side of the wall";
    EXPECT_TRUE(camera().pulledIn());

    wall.setActive(false);
    // A single frame after the wall is gone, the camera must still be over 1 m short of its full
    // distance; a jump straight back would fail here.
    frames(1);
    const float justFreed = glm::distance(object("ZephCamera").transform().position(), vehicle().transform().position());
    EXPECT_LT(justFreed, full - 1.0f) << "it eases out, it does not jump";
    // At 50 frames a second this gives the camera 2.4 s to ease out.
    frames(120);
    EXPECT_NEAR(glm::distance(object("ZephCamera").transform().position(), vehicle().transform().position()), full, 0.3f);
    EXPECT_FALSE(camera().pulledIn()) << glm::distance(object("ZephCamera").transform().position(), vehicle().transform().position()) << " of " << full;
}

// The test never sets the target: the orbit finds the car itself once its wait is over. The checks
// at 0.9 s and 1.2 s lie on either side of that second.
TEST_F(Cameras, TheOrbitWaitsASecondThenCirclesTheCarLookingAtIt) {
    loadLevel(0);
    frames(2);
    auto& rig = engine().scene().createObject("OrbitCamera");
    rig.transform().setPosition(vehicle().transform().position() + eng::vec3(0, 3, -10));
    auto& orbit = rig.addComponent<game::CameraOrbit>();
    const eng::vec3 start = rig.transform().position();
    runGame(0.9);
    EXPECT_EQ(orbit.target, nullptr);
    EXPECT_EQ(rig.transform().position(), start) << "still while it waits";
    runGame(0.3);
    ASSERT_EQ(orbit.target, &vehicle());
    runGame(1.0);
    const eng::vec3 car = vehicle().transform().position();
    const eng::vec3 to = glm::normalize(car - rig.transform().position());
    // A dot product of 0.99 allows about 8 degrees between the view direction and the car.
    EXPECT_GT(glm::dot(rig.transform().forward(), to), 0.99f) << "it looks at the car";
    EXPECT_GT(glm::distance(rig.transform().position(), start), 1.0f) << "it has moved round";
}

TEST_F(Cameras, LookingOnlyOnceKeepsTheFirstFramesTurn) {
    loadLevel(0);
    frames(2);
    auto* main = eng::Camera::main(engine().scene());
    ASSERT_NE(main, nullptr);
    // The flag is set before any frame runs, so the component already has it when it first turns.
    // Both objects start at the same place and differ only in this flag.
    auto make = [&](const char* name, bool once) -> eng::GameObject& {
        auto& go = engine().scene().createObject(name);
        go.transform().setPosition(main->transform().position() + eng::vec3(5, 0, 5));
        go.addComponent<game::LookAtCamera>().lookOnlyOnce = once;
        return go;
    };
    auto& once = make("Once", true);
    auto& always = make("Always", false);
    frames(1);
    const eng::quat first = once.transform().rotation();
    const eng::vec3 toCamera = glm::normalize(main->transform().position() - once.transform().position());
    EXPECT_GT(glm::dot(once.transform().forward(), toCamera), 0.999f);
    act("press Up");
    runGame(2.0);  // the drive camera follows the car away
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit
    // allows about half a degree of turn.
    EXPECT_GT(std::abs(glm::dot(once.transform().rotation(), first)), 0.99999f);
    // The direction is worked out again because the camera has moved since the first frame; only
    // the object that keeps looking must match it.
    const eng::vec3 nowTo = glm::normalize(main->transform().position() - always.transform().position());
    EXPECT_GT(glm::dot(always.transform().forward(), nowTo), 0.999f);
}

}  // namespace
}  // namespace gametest
