// Drawing between physics steps: at a frame rate above the step rate the car is drawn further on
// at every frame (its stepped placement repeats), the drive camera follows the drawn car, the
// simulation is the one it would be without drawing, and a teleport is drawn at once, not smeared.
#include "engine/core/draw_interpolation.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace eng::test {
namespace {

constexpr float k144Hz = 1.0f / 144.0f;

class DrawnMotionTest : public VehicleTest {
protected:
    DrawnMotionTest() : drawn(engine.provide(std::make_unique<DrawInterpolation>(engine))) {}
    void SetUp() override { road(-300, 600); }
    void frame() { engine.runFrame(k144Hz); }
    DrawInterpolation& drawn;
};

TEST_F(DrawnMotionTest, At144FramesASecondTheCarIsDrawnFurtherOnEveryFrame) {
    spawnCar();
    DriveCamera& cam = engine.scene().createObject("ZephCamera").addComponent<DriveCamera>();
    drive(1.0f);
    for (int i = 0; i < 144; ++i) frame();  // under way
    const vec3 ahead = car->transform().forward();
    float lastDrawn = glm::dot(drawn.drawnPose(car->gameObject()).position, ahead);
    float lastStepped = glm::dot(car->transform().position(), ahead);
    float lastCamera = glm::dot(cam.transform().position(), ahead);
    int steppedRepeats = 0;
    for (int i = 0; i < 288; ++i) {
        SCOPED_TRACE(i);
        frame();
        const float d = glm::dot(drawn.drawnPose(car->gameObject()).position, ahead);
        const float s = glm::dot(car->transform().position(), ahead);
        const float c = glm::dot(cam.transform().position(), ahead);
        // Never repeats, never goes back, never more than two frames' worth of the car's speed at once.
        EXPECT_GT(d - lastDrawn, 0.2f * k144Hz);
        EXPECT_LT(d - lastDrawn, 2.0f * car->speedKmh() / 3.6f * k144Hz + 0.01f);
        EXPECT_GT(c, lastCamera);
        if (s == lastStepped) ++steppedRepeats;
        // Drawn between the last two steps: behind the stepped car by less than one step's travel.
        EXPECT_LE(d, s + 1e-4f);
        EXPECT_GT(d, s - car->speedKmh() / 3.6f * Time::kFixedDeltaTime - 0.01f);
        lastDrawn = d, lastStepped = s, lastCamera = c;
    }
    EXPECT_GT(steppedRepeats, 100);  // the judder that drawing between steps removes
}

TEST_F(DrawnMotionTest, DrawingLeavesTheSimulationAsItIs) {
    // Two engines with and without the drawing service drive the same steps to the same bit.
    struct Run : VehicleTest {
        void TestBody() override {}
        std::pair<vec3, quat> go(bool withDrawing) {
            if (withDrawing) engine.provide(std::make_unique<DrawInterpolation>(engine));
            road(-300, 600);
            spawnCar();
            VehicleTest::drive(1.0f, 0.3f);
            for (int i = 0; i < 500; ++i) engine.runFrame(k144Hz);
            return {car->transform().position(), car->transform().rotation()};
        }
    };
    auto drive = [](bool withDrawing) { return Run{}.go(withDrawing); };
    const auto with = drive(true), without = drive(false);
    EXPECT_EQ(with.first, without.first);
    EXPECT_EQ(with.second, without.second);
}

TEST_F(DrawnMotionTest, ATeleportIsDrawnAtOnce) {
    spawnCar();
    drive(1.0f);
    for (int i = 0; i < 144; ++i) frame();
    // Placed by code between steps (a retry): drawn where it is from the very next frame on.
    const vec3 back(0, 0.6f, -200.0f);
    car->transform().setPositionAndRotation(back, quat(1, 0, 0, 0));
    EXPECT_EQ(drawn.drawnPose(car->gameObject()).position, back);
    for (int i = 0; i < 6; ++i) {
        frame();
        EXPECT_LT(glm::length(drawn.drawnPose(car->gameObject()).position - car->transform().position()), 0.5f) << i;
    }
}

}  // namespace
}  // namespace eng::test
