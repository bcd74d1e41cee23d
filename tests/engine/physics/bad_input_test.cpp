// Bad physics data: one error line naming the object, the object left out, the rest of the world fine.
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng::test {
namespace {

struct BadCase {
    const char* name;
    std::function<void(GameObject&)> build;  // gives the object at (0, 0, 0) its physics components
    const char* error;                       // expected in the one error line; empty: no error
};

class BadInputTest : public PhysicsTest, public ::testing::WithParamInterface<BadCase> {};

// Builds one case at the origin with a floor below it and steps the world. The ray falls through
// the origin, so what it hits tells whether the object is in: a good Thing is struck first, while
// a bad one lets the ray through to the floor, whose top is at y = -4.5. This works because
// neither good case falls: one is static, the other kinematic.
TEST_P(BadInputTest, IsReportedOnceAndLeftOut) {
    const BadCase& c = GetParam();
    GameObject& holder = object("Level", {0, 0, 0});
    GameObject& go = object("Thing", {0, 0, 0}, &holder);
    c.build(go);
    staticBox("Floor", {0, -5, 0}, {4, 1, 4});
    step(20);
    const bool bad = *c.error != '\0';
    // Counts all error lines, so a second message about the same object fails the case even if its
    // text differs.
    EXPECT_EQ(engine.log().count(LogLevel::Error), bad ? 1 : 0) << ::testing::PrintToString(engine.log().lines());
    if (bad) {
        EXPECT_EQ(engine.log().count(LogLevel::Error, "Level/Thing"), 1) << "names the object by its path";
        EXPECT_EQ(engine.log().count(LogLevel::Error, c.error), 1) << ::testing::PrintToString(engine.log().lines());
    }
    const auto hit = world.raycast({0, 10, 0}, {0, -1, 0}, 30);
    ASSERT_TRUE(hit) << "the floor is still there";
    EXPECT_EQ(hit->collider->gameObject().name(), bad ? "Floor" : "Thing");
    for (const auto& comp : go.components()) {
        if (auto* col = dynamic_cast<Collider*>(comp.get())) {
            // Colliders only; a Rigidbody on the object is not checked here.
            EXPECT_EQ(col->inWorld(), !bad);
        }
    }
}

void scaled(GameObject& go, vec3 scale) {
    // The scale is set first, so the collider already has it when it is added.
    go.transform().setLocalScale(scale);
    go.addComponent<BoxCollider>();
}

// A body whose fields come from data, as a template gives them, before it joins the world.
void body(GameObject& go, float mass, bool kinematic) {
    go.addComponent<BoxCollider>();
    auto& rb = go.addComponent<Rigidbody>();
    // Writes the fields through the class registry and not the setters, since setMass refuses a
    // negative mass on a dynamic body and the bad value would never get in. The lookup relies on
    // the classes that the fixture's constructor registers.
    const ClassInfo* info = go.engine().classes().find("Rigidbody");
    LoadContext ctx;
    info->findField("mass")->read(rb, json(mass), ctx, "/mass");
    info->findField("isKinematic")->read(rb, json(kinematic), ctx, "/isKinematic");
    info->findField("useGravity")->read(rb, json(false), ctx, "/useGravity");
}

// The last argument turns each case name into part of the test name, so names must be unique and
// made of letters, digits or underscores. The expected errors are pieces of the message, not whole
// lines.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInputTest,
    ::testing::Values(
        BadCase{"ZeroScale", [](GameObject& go) { scaled(go, {1, 0, 1}); }, "zero or negative scale (1, 0, 1)"},
        BadCase{"NegativeScale", [](GameObject& go) { scaled(go, {-1, 1, 1}); }, "zero or negative scale (-1, 1, 1)"},
        BadCase{"ZeroScaleTrigger", [](GameObject& go) {
                    scaled(go, {0, 0, 0});
                    go.getComponent<BoxCollider>()->setTrigger(true);
                }, "zero or negative scale"},
        BadCase{"ZeroScalePartOfABody", [](GameObject& go) {
                    // The collider is flat along z and belongs to a body, so this covers a bad
                    // part of a body and not a collider on its own.
                    scaled(go, {1, 1, 0});
                    go.addComponent<Rigidbody>().setUseGravity(false);
                }, "is left out of the physics world"},
        BadCase{"ZeroSizeBox", [](GameObject& go) { go.addComponent<BoxCollider>().setSize({1, 0, 1}); }, "zero or negative size"},
        BadCase{"MeshWithoutTriangles", [](GameObject& go) { go.addComponent<MeshCollider>(); }, "MeshCollider has no triangles"},
        BadCase{"MeshIndexBeyondVertices", [](GameObject& go) {
                    // Three vertices allow indices 0 to 2, so 7 is out of range.
                    go.addComponent<MeshCollider>().setMesh({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}});
                }, "beyond its 3 vertices"},
        BadCase{"DynamicMassZero", [](GameObject& go) { body(go, 0.0f, false); }, "Rigidbody has mass 0;"},
        BadCase{"DynamicMassNegative", [](GameObject& go) { body(go, -5.0f, false); }, "Rigidbody has mass -5;"},
        BadCase{"KinematicMassZeroIsFine", [](GameObject& go) { body(go, 0.0f, true); }, ""},
        BadCase{"GoodBoxIsIn", [](GameObject& go) { go.addComponent<BoxCollider>(); }, ""}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, MasslessKinematicBodyMadeDynamicIsLeftOutUntilItHasAMass) {
    staticBox("Floor", {0, -5, 0}, {4, 1, 4});
    GameObject& go = object("Crate", {0, 0, 0});
    go.addComponent<BoxCollider>();
    auto& rb = go.addComponent<Rigidbody>();
    // Comes before setMass: the zero is accepted because the body is already kinematic, whereas
    // the next test shows a dynamic body turning down -2.
    rb.setKinematic(true);
    rb.setMass(0.0f);
    step(1);
    ASSERT_TRUE(rb.inWorld());
    // The zero mass was harmless while kinematic; from here it makes the body invalid, which the
    // following steps report and act on.
    rb.setKinematic(false);
    step(5);
    EXPECT_FALSE(rb.inWorld());
    EXPECT_EQ(engine.log().count(LogLevel::Error, "Crate: Rigidbody has mass 0;"), 1);
    step(5);
    EXPECT_EQ(engine.log().count(LogLevel::Error), 1) << "reported once, not every step";
    rb.setMass(3.0f);
    EXPECT_EQ(engine.log().count(LogLevel::Error), 1);
    rb.setKinematic(true);
    step(1);
    EXPECT_TRUE(rb.inWorld());
}

TEST_F(PhysicsTest, SetterRefusesANonPositiveMassOfADynamicBody) {
    GameObject& go = object("Crate", {0, 0, 0});
    go.addComponent<BoxCollider>();
    auto& rb = go.addComponent<Rigidbody>();
    rb.setMass(4.0f);
    // The refused value leaves the earlier 4 in place and logs one error, and the body stays in
    // the world.
    rb.setMass(-2.0f);
    step(1);
    EXPECT_EQ(rb.mass(), 4.0f);
    EXPECT_TRUE(rb.inWorld());
    EXPECT_EQ(engine.log().count(LogLevel::Error, "Crate: Rigidbody mass -2"), 1);
}

// Uses no fixture, because PhysicsTest would provide a world. Three objects with two components
// each are added, yet only one error line may appear for all six.
TEST(PhysicsWithoutWorldTest, ComponentsWithoutAWorldSayItOnce) {
    Engine engine(EngineDef{.assetsDir = "", .dataDir = "", .echoLog = false});
    for (int i = 0; i < 3; ++i) {
        GameObject& go = engine.scene().createObject("Crate" + std::to_string(i));
        go.addComponent<BoxCollider>();
        go.addComponent<Rigidbody>();
    }
    engine.runFrame(0.02f);
    EXPECT_EQ(engine.log().count(LogLevel::Error, "no PhysicsWorld"), 1);
}

TEST(PhysicsWorldDefTest, OutOfRangeSettingsFallBackToDefaults) {
    Engine engine(EngineDef{.assetsDir = "", .dataDir = "", .echoLog = false});
    PhysicsWorldDef def;
    def.gravity = {0, std::nanf(""), 0};
    def.solverIterations = 0;
    auto& world = engine.provide(std::make_unique<PhysicsWorld>(engine, def));
    // A NaN that stayed in the gravity would fail here, as NaN equals nothing, not even itself.
    EXPECT_EQ(world.def().gravity, PhysicsWorldDef{}.gravity);
    EXPECT_EQ(world.def().solverIterations, PhysicsWorldDef{}.solverIterations);
    // One error for each of the two settings replaced.
    EXPECT_EQ(engine.log().count(LogLevel::Error, "PhysicsWorldDef"), 2);
}

}  // namespace
}  // namespace eng::test
