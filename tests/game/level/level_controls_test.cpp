// The on-screen driving controls answer the pointer: a held pedal drives, the steering wheel steers.
// They are up once a finger has touched the screen; keys and mouse alone leave the road clear.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/steering_wheel.h"
#include "engine/vehicle/vehicle_controls.h"
#include "level_fixture.h"

namespace {

using gametest::LevelFixture;

class DriveControls : public LevelFixture {
protected:
    // The box is dereferenced without a check, so the control must already be laid out. Both tests
    // assert that it is shown before they ask for its place.
    eng::vec2 centre(std::string_view path) { return ui().boxOf(object(path))->center(); }
    eng::UiSystem& ui() { return engine().get<eng::UiSystem>(); }
    // Queues one event and runs one frame, so the controls can be read as soon as this returns.
    void pointer(eng::PointerEvent::Kind kind, eng::vec2 at) {
        ui().queuePointer({kind, at});
        frames(1);
    }
    eng::VehicleControls& controls() { return eng::VehicleControls::in(engine()); }
};

TEST_F(DriveControls, HoldingThePedalDrivesAndLettingGoStops) {
    makeEngine();
    loadLevel(0);
    frames(2);
    EXPECT_FALSE(shown("Canvas/GameplayPanel/DriveControls/Pedals")) << "no touch yet";
    act("touch screen");
    frames(1);
    ASSERT_TRUE(shown("Canvas/GameplayPanel/DriveControls/Pedals"));
    const eng::vec2 pedal = centre("Canvas/GameplayPanel/DriveControls/Pedals/Accelerate");
    pointer(eng::PointerEvent::Kind::Down, pedal);
    EXPECT_TRUE(controls().pressed(eng::DriveAction::Accelerate));
    // No further event is sent for these two seconds: the single Down has to keep the pedal
    // pressed through 100 frames until the Up below.
    runGame(2.0);
    EXPECT_GT(body().velocity().z, 5.0f);
    pointer(eng::PointerEvent::Kind::Up, pedal);
    EXPECT_FALSE(controls().pressed(eng::DriveAction::Accelerate));
}

TEST_F(DriveControls, TheSteeringWheelSteersByWhereItIsHeld) {
    makeEngine();
    loadLevel(0);
    // Chosen before the frames and the touch, so that the wheel is the control that the touch
    // brings up.
    controls().setControllerType(eng::VehicleControls::kSteeringWheel);
    frames(2);
    act("touch screen");
    frames(1);
    const std::string_view rim = "Canvas/GameplayPanel/DriveControls/Wheel/Rim";
    ASSERT_TRUE(shown(rim));
    const eng::UiBox box = *ui().boxOf(object(rim));
    // One unit inside the right edge at mid-height, so the point still hits the rim while lying
    // almost as far right as it can. The Move below mirrors it at the left edge without letting
    // go, and the sign must flip.
    pointer(eng::PointerEvent::Kind::Down, {box.max.x - 1.0f, box.center().y});
    EXPECT_GT(controls().steering(), 0.9f);
    pointer(eng::PointerEvent::Kind::Move, {box.min.x + 1.0f, box.center().y});
    EXPECT_LT(controls().steering(), -0.9f);
    pointer(eng::PointerEvent::Kind::Up, box.center());
    EXPECT_EQ(controls().steering(), 0.0f);
    EXPECT_EQ(eng::wheelSteering(5.0f, 0.0f, 10.0f), 0.0f);
}

}  // namespace
