// Physics components read from a scene file by their reflected names, and the world they make.
#include "engine/core/scene_loader.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng::test {
namespace {

// Reads a scene file, lets its physics run, and checks both the field values that arrived and how
// the course then behaves. load() builds the objects, hands them to the engine's scene, and only
// then points the recorders at the fixture's event list, so it has to come before step() and
// count(). The second test needs no scene: it looks up classes and fields by the names that scene
// files use.
class SceneDataTest : public PhysicsTest {
protected:
    void load(const std::string& file) {
        SceneLoader loader(engine);
        engine.scene().adopt(loader.buildScene(parseJsonFile(engine.assetPath("scenes/" + file))), nullptr);
        // Runs after adopt() because the search covers the engine's scene, and before the first
        // step so that no event is missed.
        for (auto* r : engine.scene().findObjectsOfType<TriggerRecorder>()) r->out = &events;
    }
};

TEST_F(SceneDataTest, FieldsArriveAndTheCourseBehaves) {
    load("course.json");
    auto& pill = *engine.scene().require("Pill").getComponent<Rigidbody>();
    // Exact float comparison holds here because the values are read back before any step, straight
    // from what was loaded.
    EXPECT_EQ(pill.mass(), 2.0f);
    EXPECT_EQ(pill.drag(), 0.1f);
    EXPECT_EQ(pill.angularDrag(), 0.2f);
    EXPECT_EQ(pill.centerOfMass(), vec3(0, -0.1f, 0));
    auto& capsule = *engine.scene().require("Pill").getComponent<CapsuleCollider>();
    EXPECT_EQ(capsule.radius(), 0.4f);
    EXPECT_EQ(capsule.height(), 1.2f);
    auto& gate = *engine.scene().require("Gate").getComponent<SphereCollider>();
    EXPECT_TRUE(gate.isTrigger());
    EXPECT_EQ(gate.center(), vec3(0, 0.5f, 0));
    EXPECT_EQ(engine.scene().require("Floor").getComponent<BoxCollider>()->friction(), 0.8f);
    EXPECT_TRUE(engine.scene().require("Rock").getComponent<MeshCollider>()->convex());
    EXPECT_TRUE(engine.scene().require("Lift").getComponent<Rigidbody>()->isKinematic());

    step(150);
    EXPECT_EQ(count("Gate enter Pill"), 1);
    EXPECT_EQ(count("Pill exit Gate"), 1);
    // Half the capsule's height of 1.2 is 0.6, which fits a pill standing upright on a surface at
    // height 0.
    EXPECT_NEAR(engine.scene().require("Pill").transform().position().y, 0.6f, 0.05f);
    // The rock settles on the ramp's slope, between its low and high edge.
    const float rockY = engine.scene().require("Rock").transform().position().y;
    EXPECT_GT(rockY, -0.05f);
    EXPECT_LT(rockY, 1.0f);
    EXPECT_EQ(engine.log().count(LogLevel::Error), 0) << ::testing::PrintToString(engine.log().lines());
}

TEST_F(SceneDataTest, EveryPhysicsClassIsRegisteredByName) {
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"})
        EXPECT_NE(engine.classes().find(name), nullptr) << name;
    // Names are matched as strings at run time, so a renamed field compiles and shows up only in a
    // lookup like this. Size, restitution and useGravity are checked here alone, since the course
    // test does not read them back.
    const ClassInfo* box = engine.classes().find("BoxCollider");
    for (const char* field : {"size", "center", "isTrigger", "friction", "restitution"}) EXPECT_NE(box->findField(field), nullptr) << field;
    const ClassInfo* rb = engine.classes().find("Rigidbody");
    for (const char* field : {"mass", "isKinematic", "drag", "angularDrag", "useGravity", "centerOfMass"})
        EXPECT_NE(rb->findField(field), nullptr) << field;
}

}  // namespace
}  // namespace eng::test
