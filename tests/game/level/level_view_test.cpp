// Steering is seen the way it is done: on the real level, holding Left moves the car to the left
// of the screen as the drive camera shows it, and Right to the right. Points are placed on the
// screen with the main camera's matrices, made by the same functions the renderer draws with.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/view_projection.h"
#include "level_fixture.h"

namespace {

using gametest::LevelFixture;

// Where a world point shows on a 16:9 screen: -1 at its left edge, 1 at its right edge.
float screenX(const eng::CameraParams& camera, eng::vec3 world) {
    const eng::vec4 clip = eng::cameraProjection(camera, 16.0f / 9.0f) * camera.view * eng::vec4(world, 1.0f);
    return clip.x / clip.w;
}

struct Drive {
    eng::CameraParams startCamera;  // the main camera as the steering began
    eng::CameraParams endCamera;    // and as it ended
    eng::vec3 end{0.0f};            // the car's world position at the end, metres
};

class SteeringOnScreen : public LevelFixture {
protected:
    eng::CameraParams mainCamera() {
        const eng::Camera* cam = eng::Camera::main(engine().scene());
        EXPECT_NE(cam, nullptr) << "the level has a main camera";
        return cam ? cam->params() : eng::CameraParams{};
    }

    // Level 0 from its start: a second of throttle down the opening straight, then `steer` held
    // (none: straight on) with the throttle for `seconds`.
    Drive drive(const std::string& steer, double seconds) {
        endEngine();
        makeEngine();
        loadLevel(0);
        frames(2);
        act("press Up");
        runGame(1.0);
        Drive run;
        run.startCamera = mainCamera();
        if (!steer.empty()) act("press " + steer);
        runGame(seconds);
        run.endCamera = mainCamera();
        run.end = vehicle().transform().position();
        return run;
    }
};

// The drive camera swings round after the car, so the car itself stays near the middle of the
// screen: what shows the turn is the car against the view it turned from, and against the road
// straight on, where the car would have been without steering.
TEST_F(SteeringOnScreen, LeftMovesTheCarLeftOnTheScreenAndRightMovesItRight) {
    constexpr double kSteering = 0.6;  // seconds: the car has turned and is still on the road
    const Drive straight = drive("", kSteering);
    EXPECT_NEAR(screenX(straight.startCamera, straight.end), 0.0f, 0.02f) << "straight on stays in the middle";
    EXPECT_NEAR(screenX(straight.endCamera, straight.end), 0.0f, 0.02f);
    struct Case {
        std::string key;
        float side;  // -1 left, 1 right: of the world (x) and of the screen alike
    };
    for (const Case& c : {Case{"Left", -1.0f}, Case{"Right", 1.0f}}) {
        SCOPED_TRACE(c.key);
        const Drive turned = drive(c.key, kSteering);
        EXPECT_GT((turned.end.x - straight.end.x) * c.side, 1.0f) << "the car turns towards its side of the world";
        EXPECT_GT(screenX(turned.startCamera, turned.end) * c.side, 0.05f) << "against the view it turned from";
        EXPECT_GT((screenX(turned.endCamera, turned.end) - screenX(turned.endCamera, straight.end)) * c.side, 0.05f)
            << "against where it would be straight on";
    }
}

}  // namespace
