// The package's controls: controller type, on-screen buttons, keyboard, game controller, mouse tilt.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/app_services.h"
#include "engine/vehicle/drive_button.h"
#include "engine/vehicle/drive_controls_layout.h"
#include "engine/vehicle/vehicle_controls.h"

namespace eng {
namespace {

// Drives the vehicle controls through a real engine without a vehicle and reads back the combined
// input. Keys and touches are queued and take effect when a frame runs, while stick, mouse and
// button values are set directly and can be read at once. The controller type decides which
// steering source counts, and the pedals work with any type. Later tests add scene objects:
// buttons that hold an action, and the layout that shows a set of controls and tells whether the
// player is in the driving view.
class VehicleControlsTest : public ::testing::Test {
protected:
    Engine engine{EngineDef{.assetsDir = "", .dataDir = "", .echoLog = false}};
    // The engine owns the controls and this is only a reference into it, so the engine has to be
    // declared first. The width of 1000 puts the middle of the window at x = 500 for the mouse
    // tests.
    VehicleControls& controls = engine.provide(std::make_unique<VehicleControls>(engine, VehicleControlsDef{.windowWidth = 1000.0f}));
    void key(Key k, bool down) {
        engine.input().queue({down ? InputEvent::Kind::Press : InputEvent::Kind::Release, k, {}});
        // The queued event reaches the key state only when a frame runs, so the helper runs one
        // before returning.
        engine.runFrame(0.02f);
    }
};

TEST_F(VehicleControlsTest, KeyboardAlwaysDrives) {
    struct Case {
        Key key;
        float throttle, steerKeys;  // keys steer on/off, through the vehicle's ramp
        bool handbrake, boost;
    };
    const Case cases[] = {{Key::Up, 1, 0, false, false},    {Key::W, 1, 0, false, false},    {Key::Down, -1, 0, false, false},
                          {Key::S, -1, 0, false, false},    {Key::Left, 0, -1, false, false}, {Key::A, 0, -1, false, false},
                          {Key::Right, 0, 1, false, false}, {Key::D, 0, 1, false, false},     {Key::Space, 0, 0, true, false},
                          {Key::Shift, 0, 0, false, true}};
    // The keys must give the same result whichever on-screen controls are chosen.
    for (int type : {0, 1, 2}) {
        controls.setControllerType(type);
        for (const Case& c : cases) {
            key(c.key, true);
            const DriveInput in = controls.read();
            EXPECT_EQ(in.throttle, c.throttle) << keyName(c.key) << " type " << type;
            EXPECT_EQ(in.steerKeys, c.steerKeys) << keyName(c.key);
            EXPECT_EQ(in.steer, 0.0f) << keyName(c.key) << " is no analogue steering";
            EXPECT_EQ(in.handbrake, c.handbrake) << keyName(c.key);
            EXPECT_EQ(in.boost, c.boost) << keyName(c.key);
            // Let go before the next row, or its reading would still contain this key.
            key(c.key, false);
        }
    }
    key(Key::Up, true);
    key(Key::Down, true);
    EXPECT_EQ(controls.read().throttle, 0.0f) << "both pedals cancel";
}

TEST_F(VehicleControlsTest, ControllerTypeChoosesTheOnScreenControls) {
    EXPECT_EQ(controls.controllerType(), 0);
    EXPECT_TRUE(controls.showsButtons());
    controls.setControllerType(2);
    EXPECT_TRUE(controls.showsSteeringWheel());
    EXPECT_FALSE(controls.showsButtons());
    // An unknown type is refused with one warning and leaves the type chosen before, here 2, in
    // place.
    controls.setControllerType(7);
    EXPECT_EQ(controls.controllerType(), 2) << "an unknown type changes nothing";
    EXPECT_EQ(engine.log().count(LogLevel::Warning, "controller type 7"), 1);
    controls.setControllerType(1);
    EXPECT_TRUE(controls.showsTilt());
}

TEST_F(VehicleControlsTest, ButtonsSteerWithType0AndTheSteeringValueWithTheOthers) {
    controls.press(DriveAction::Right);
    // The steering value is stored even while type 0 ignores it, and is used as soon as the type
    // changes below. The Right button stays pressed all along but stops steering then.
    controls.setSteering(-0.5f);
    controls.press(DriveAction::Accelerate);
    EXPECT_EQ(controls.read().steerKeys, 1.0f) << "the buttons steer on/off, as keys do";
    EXPECT_EQ(controls.read().steer, 0.0f);
    EXPECT_EQ(controls.read().throttle, 1.0f);
    for (int type : {1, 2}) {
        controls.setControllerType(type);
        EXPECT_EQ(controls.read().steer, -0.5f) << type;
        EXPECT_EQ(controls.read().steerKeys, 0.0f) << type;
        EXPECT_EQ(controls.read().throttle, 1.0f) << "pedal buttons work with every type";
    }
    controls.release(DriveAction::Accelerate);
    controls.press(DriveAction::Brake);
    EXPECT_EQ(controls.read().throttle, -1.0f);
}

TEST_F(VehicleControlsTest, GameControllerSteersAndDrivesPastItsDeadZone) {
    // The stick's x steers and its y is the throttle, negative for backwards, both passed on
    // unscaled.
    engine.input().setAnalog({0.5f, -0.8f});
    EXPECT_FLOAT_EQ(controls.read().steer, 0.5f);
    EXPECT_FLOAT_EQ(controls.read().throttle, -0.8f);
    // Deflections this small lie inside the default dead zone and read as exactly 0, so a stick
    // that rests slightly off centre does not creep.
    engine.input().setAnalog({0.03f, 0.02f});
    EXPECT_EQ(controls.read().steer, 0.0f);
    EXPECT_EQ(controls.read().throttle, 0.0f);
}

TEST_F(VehicleControlsTest, MouseTiltsOnlyWithType1AndOnceItMoved) {
    controls.setControllerType(1);
    EXPECT_EQ(controls.read().steer, 0.0f) << "an unmoved mouse at the corner is no tilt";
    // Full tilt is reached at 0.6 of the half width, 300 px from the middle. This position is 150
    // px to the right of it, so it reads 0.5.
    engine.input().setMousePosition({500.0f + 0.6f * 500.0f * 0.5f, 300.0f});
    EXPECT_NEAR(controls.read().steer, 0.5f, 1e-5f);
    // The same corner that counted as no tilt before now steers, as the mouse has been seen
    // elsewhere. It is 500 px left of the middle, past the 300 of full tilt, and is clamped to -1.
    engine.input().setMousePosition({0.0f, 0.0f});
    EXPECT_EQ(controls.read().steer, -1.0f) << "once seen, the left edge is full left";
    // The new width moves the middle to x = 1000, so a mouse there steers straight.
    controls.setWindowWidth(2000.0f);
    engine.input().setMousePosition({1000.0f, 10.0f});
    EXPECT_EQ(controls.read().steer, 0.0f);
    controls.setControllerType(0);
    engine.input().setMousePosition({2000.0f, 10.0f});
    EXPECT_EQ(controls.read().steer, 0.0f);
}

TEST_F(VehicleControlsTest, DriveButtonsHoldTheirActionAndLetGoWhenHidden) {
    GameObject& panel = engine.scene().createObject("Panel");
    GameObject& nos = engine.scene().createObject("Nos", &panel);
    auto& boost = nos.addComponent<DriveButton>();
    boost.setAction("Boost");
    GameObject& gas = engine.scene().createObject("Gas", &panel);
    // No action is set on this button: it accelerates by default, as the throttle below shows.
    auto& accelerate = gas.addComponent<DriveButton>();
    boost.setPressed(true);
    accelerate.setPressed(true);
    EXPECT_TRUE(boost.pressed());
    EXPECT_TRUE(controls.read().boost);
    EXPECT_EQ(controls.read().throttle, 1.0f);
    // Hiding the parent is enough to release both buttons. Otherwise a finger lifted after the
    // panel has gone would leave the car accelerating.
    panel.setActive(false);
    EXPECT_FALSE(boost.pressed());
    EXPECT_FALSE(controls.read().boost);
    EXPECT_EQ(controls.read().throttle, 0.0f);
    boost.setPressed(true);
    EXPECT_FALSE(boost.pressed()) << "a hidden button cannot be pressed";

    GameObject& odd = engine.scene().createObject("Odd");
    auto& wrong = odd.addComponent<DriveButton>();
    wrong.setAction("Jump");
    wrong.setPressed(true);
    EXPECT_EQ(engine.log().count(LogLevel::Error, "Odd: DriveButton action 'Jump'"), 1);
    // An unknown action is reported once and does not fall back to the default one, so pressing
    // the button leaves the throttle at 0.
    EXPECT_EQ(controls.read().throttle, 0.0f);
}

// The on-screen controls come up with a touch and go with keys or a controller; the type chooses
// which set a touch player gets. A phone shows them always.
TEST_F(VehicleControlsTest, LayoutShowsTheControlsOfTheTypeToATouchPlayer) {
    GameObject& screen = engine.scene().createObject("Screen");
    auto& layout = screen.addComponent<DriveControlsLayout>();
    layout.pedals = &engine.scene().createObject("Pedals", &screen);
    layout.buttons = &engine.scene().createObject("Buttons", &screen);
    layout.tilt = &engine.scene().createObject("Tilt", &screen);
    layout.steeringWheel = &engine.scene().createObject("Wheel", &screen);
    // Lists the names of the active parts in a fixed order, so one string comparison also proves
    // that the other parts are hidden.
    auto shown = [&] {
        std::string s;
        for (GameObject* o : {layout.pedals, layout.buttons, layout.tilt, layout.steeringWheel})
            if (o->activeSelf()) s += (s.empty() ? "" : " ") + o->name();
        return s;
    };
    auto touch = [&] {
        engine.input().queue({InputEvent::Kind::Touch, Key::Unknown, {}});
        engine.runFrame(0.02f);
    };
    engine.runFrame(0.02f);
    EXPECT_EQ(shown(), "") << "keys and mouse only: the road's edges stay clear";
    engine.input().setMousePosition({300.0f, 200.0f});
    engine.runFrame(0.02f);
    EXPECT_EQ(shown(), "") << "the mouse is no touch";
    touch();
    EXPECT_EQ(shown(), "Pedals Buttons");
    controls.setControllerType(2);
    // The layout takes up a new type when a frame runs, not inside the setter.
    engine.runFrame(0.02f);
    EXPECT_EQ(shown(), "Pedals Wheel");
    controls.setControllerType(1);
    engine.runFrame(0.02f);
    EXPECT_EQ(shown(), "Pedals Tilt");
    key(Key::Up, true);
    EXPECT_EQ(shown(), "") << "driving by keys again";
    key(Key::Up, false);
    touch();
    EXPECT_EQ(shown(), "Pedals Tilt");
    // Setting the stick is not enough to count as using a controller; it has to be deflected, as
    // the 0.7 further down is.
    engine.input().setAnalog({0.0f, 0.0f});
    engine.runFrame(0.02f);
    EXPECT_EQ(shown(), "Pedals Tilt") << "a stick at rest is no controller use";
    engine.input().setAnalog({0.0f, 0.7f});
    engine.runFrame(0.02f);
    EXPECT_EQ(shown(), "") << "driving by a controller's stick";

    // The stick is still deflected here, which hid the controls a moment ago, so the phone
    // overrides the last input used.
    engine.provide(std::make_unique<AppServices>(engine.log(), DeviceKind::Phone));
    controls.setControllerType(0);
    engine.runFrame(0.02f);
    EXPECT_EQ(shown(), "Pedals Buttons") << "a phone shows them always";
}

// The layout sits on the driving panel: while it is shown and game time runs, the player drives.
TEST_F(VehicleControlsTest, TheDrivingViewIsTheShownDrivingPanelWhileTimeRuns) {
    EXPECT_FALSE(controls.drivingView());
    GameObject& panel = engine.scene().createObject("GameplayPanel");
    GameObject& screen = engine.scene().createObject("DriveControls", &panel);
    screen.addComponent<DriveControlsLayout>();
    engine.runFrame(0.02f);
    EXPECT_TRUE(controls.drivingView());
    // No frame runs between this and the check: the view is worked out from the current time scale
    // and panel state when asked. Any running speed counts, so 1.3 is as good as 1.
    engine.time().timeScale = 0.0f;
    EXPECT_FALSE(controls.drivingView()) << "paused";
    engine.time().timeScale = 1.3f;
    EXPECT_TRUE(controls.drivingView()) << "boosting";
    panel.setActive(false);
    EXPECT_FALSE(controls.drivingView()) << "a panel over the level hid the driving panel";
    panel.setActive(true);
    EXPECT_TRUE(controls.drivingView());
    // The controls belong to the engine and outlive the panel, so they must not go on counting a
    // destroyed layout as shown.
    engine.scene().destroy(panel);
    engine.runFrame(0.02f);
    EXPECT_FALSE(controls.drivingView()) << "gone with its scene";
}

TEST(VehicleControlsDefTest, BadSettingsFallBackToDefaults) {
    Engine engine(EngineDef{.assetsDir = "", .dataDir = "", .echoLog = false});
    // Built directly and not handed to the engine, so the engine still finds no controls
    // afterwards. The three bad fields are reported one by one, giving three errors.
    VehicleControls c(engine, VehicleControlsDef{.windowWidth = -5.0f, .tiltReach = 0.0f, .deadZone = 2.0f});
    EXPECT_EQ(engine.log().count(LogLevel::Error, "VehicleControlsDef"), 3);
    EXPECT_EQ(engine.find<VehicleControls>(), nullptr);
    // The first call creates the controls inside the engine and later calls return the same
    // object, so settings made through one reference are seen through the other.
    VehicleControls& made = VehicleControls::in(engine);
    EXPECT_EQ(&made, engine.find<VehicleControls>()) << "made on first use";
    EXPECT_EQ(&VehicleControls::in(engine), &made);
}

}  // namespace
}  // namespace eng
