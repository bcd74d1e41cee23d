// The vehicle's parts and data: wheel visuals, the sound sources' child, template fields, bad tuning.
#include "engine/core/scene_loader.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace eng::test {
namespace {

class VehiclePartsTest : public VehicleTest {};

TEST_F(VehiclePartsTest, TemplateFieldsArriveThroughReflection) {
    road(-20, 40);
    spawnCar();
    // A hard assertion, because the lines below index wheels up to 3.
    ASSERT_EQ(car->wheels.size(), 4u);
    EXPECT_EQ(car->wheels[1].visual, "Wheels/FrontRight");
    EXPECT_EQ(car->wheels[1].position, vec3(0.8f, 0.45f, 1.35f));
    EXPECT_TRUE(car->wheels[0].steer);
    EXPECT_FALSE(car->wheels[2].steer);
    EXPECT_TRUE(car->wheels[3].handbrake);
    EXPECT_EQ(car->body()->mass(), 1500.0f);
    EXPECT_EQ(engine.log().count(LogLevel::Error), 0) << ::testing::PrintToString(engine.log().lines());
    const ClassInfo* info = engine.classes().find("VehicleController");
    ASSERT_NE(info, nullptr);
    // These are the names data files use for the fields, so renaming a member without its
    // reflected name fails here; the streamed name tells which one is missing.
    for (const char* f : {"wheels", "engineTorque", "gearRatios", "topSpeedKmh", "brakeForce", "boostForce", "maxSteerAngle",
                          "steerLateralAccel", "antiRoll", "downforce", "rollInfluence", "suspensionTravel"})
        EXPECT_NE(info->findField(f), nullptr) << f;
    EXPECT_NE(info->findMethod("stopEngine"), nullptr);
    for (const char* c : {"DriveCamera", "DriveButton", "DriveControlsLayout"}) EXPECT_NE(engine.classes().find(c), nullptr) << c;
}

TEST_F(VehiclePartsTest, WheelVisualsFollowSuspensionSteeringAndRolling) {
    road(-20, 200);
    spawnCar();
    GameObject& fl = *car->gameObject().findChild("Wheels/FrontLeft");
    GameObject& rr = *car->gameObject().findChild("Wheels/RearRight");
    const Transform& body = car->transform();
    // Takes a wheel's world position into the body's frame, so the checks hold wherever the car
    // stands and however it leans.
    auto local = [&](GameObject& w) { return vec3(glm::inverse(body.localToWorld()) * vec4(w.transform().position(), 1.0f)); };
    // Resting on the road: wheel centres one radius above it.
    EXPECT_NEAR(fl.transform().position().y, car->wheels[0].radius, 0.02f);
    // Only x and z are compared with the template's mounting point; the height depends on how far
    // the suspension is compressed.
    EXPECT_NEAR(local(fl).x, -0.8f, 1e-3f);
    EXPECT_NEAR(local(fl).z, 1.35f, 1e-3f);
    // The left visuals were turned round in the template; that turn is kept.
    EXPECT_NEAR(glm::dot(fl.transform().right(), body.right()), -1.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(rr.transform().right(), body.right()), 1.0f, 1e-3f);

    drive(0.5f, 1.0f);
    step(10);
    // The axle (the visual's x axis) shows the steering; the roll turns about it.
    const float yaw = glm::degrees(std::acos(std::clamp(glm::dot(fl.transform().right(), -body.right()), -1.0f, 1.0f)));
    EXPECT_NEAR(yaw, car->steerAngle(), 0.5f) << "the front visual turns with the steering";
    EXPECT_NEAR(glm::dot(rr.transform().right(), body.right()), 1.0f, 1e-3f) << "rear wheels do not steer";
    // The local rotation leaves out the turning of the car itself, so a change over the next three
    // steps comes from the wheel.
    const quat before = rr.transform().localRotation();
    step(3);
    EXPECT_NE(rr.transform().localRotation(), before) << "rolling turns the wheels";
}

TEST_F(VehiclePartsTest, KeepsItsSoundSourcesChildAndMakesOneWhenMissing) {
    road(-20, 40);
    spawnCar();
    GameObject* audio = car->gameObject().findChild("All Audio Sources");
    ASSERT_NE(audio, nullptr);
    EXPECT_NE(audio->findChild("EngineSound"), nullptr);
    drive(1.0f);
    step(50);
    // The same pointer after a second of driving: the template's child is used, not replaced. The
    // count below rules out a second child of that name beside it.
    EXPECT_EQ(car->gameObject().findChild("All Audio Sources"), audio);
    int named = 0;
    for (GameObject* c : car->gameObject().children()) named += c->name() == "All Audio Sources";
    EXPECT_EQ(named, 1);

    // Built in code, with no template to supply the child. No step runs before the check, so
    // adding the controller must be enough to create it.
    GameObject& bare = engine.scene().createObject("Bare");
    bare.addComponent<Rigidbody>().setMass(1200.0f);
    bare.addComponent<VehicleController>();
    EXPECT_NE(bare.findChild("All Audio Sources"), nullptr);
}

TEST_F(VehiclePartsTest, MissingRigidbodyIsReportedAndOneIsAdded) {
    road(-20, 40);
    // The Kart gets neither a Rigidbody nor any wheel setup, so it has to come down on what the
    // controller provides by itself.
    GameObject& go = engine.scene().createObject("Kart");
    go.transform().setPosition({0, 1, 0});
    auto& vc = go.addComponent<VehicleController>();
    EXPECT_EQ(engine.log().count(LogLevel::Error, "Kart: VehicleController needs a Rigidbody"), 1);
    ASSERT_NE(vc.body(), nullptr);
    bool touched = false;
    for (int i = 0; i < 100; ++i) {
        step();
        // Remembers a contact from any of the 100 steps, as the car may bounce or still be moving
        // at the last one.
        touched = touched || vc.wheelsOnGround() > 0;
    }
    EXPECT_TRUE(vc.body()->inWorld());
    EXPECT_TRUE(touched) << "it came down on its wheels";
    EXPECT_GT(go.transform().position().y, -0.5f);
}

TEST_F(VehiclePartsTest, BadTuningIsReportedAndReplacedByWorkingValues) {
    road(-20, 100);
    SceneLoader loader(engine);
    // Four values are unusable: the empty gear list, the zero top speed, the zero radius of wheel
    // 0 and the negative stiffness of wheel 3. Each must be reported exactly once.
    const json doc = json::parse(R"({"objects": [{"name": "Odd", "position": [0, 0.5, 0], "components": [
        {"type": "Rigidbody", "mass": 1500},
        {"type": "BoxCollider", "size": [1.8, 0.6, 4.2], "center": [0, 0.6, 0]},
        {"type": "VehicleController", "gearRatios": [], "topSpeedKmh": 0,
         "wheels": [{"position": [-0.8, 0.45, 1.35], "radius": 0, "steer": true}, {"position": [0.8, 0.45, 1.35], "steer": true},
                    {"position": [-0.8, 0.45, -1.3]}, {"position": [0.8, 0.45, -1.3], "suspensionStiffness": -3}]}]}]})");
    // The loader only builds the objects; they must be adopted by the scene before require can
    // find "Odd" and before steps move it.
    engine.scene().adopt(loader.buildScene(doc), nullptr);
    auto& vc = *engine.scene().require("Odd").getComponent<VehicleController>();
    EXPECT_EQ(engine.log().count(LogLevel::Error, "Odd: VehicleController wheel 0 radius"), 1);
    EXPECT_EQ(engine.log().count(LogLevel::Error, "wheel 3 suspensionStiffness"), 1);
    EXPECT_EQ(engine.log().count(LogLevel::Error, "gearRatios"), 1);
    EXPECT_EQ(engine.log().count(LogLevel::Error, "topSpeedKmh"), 1);
    vc.setInputOverride(DriveInput{1.0f});
    // 200 steps are 4 s, in which 40 km/h (11.1 m/s) takes an average of about 2.8 m/s², the drop
    // onto the road included.
    step(200);
    EXPECT_EQ(vc.wheelsOnGround(), 4);
    EXPECT_GT(vc.speedKmh(), 40.0f) << "it still drives";
}

}  // namespace
}  // namespace eng::test
