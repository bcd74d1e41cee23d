// Bodies: falling and resting, the kinematic freeze, riding a moving platform, parts and placement.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng::test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    Rigidbody& crate(const std::string& name, vec3 position, GameObject* parent = nullptr) {
        GameObject& go = object(name, position, parent);
        box(go, {1, 1, 1});
        auto& rb = go.addComponent<Rigidbody>();
        rb.setMass(10.0f);
        return rb;
    }
};

// Moves its object along x by `speed` metres per second in each physics step, as a hurdle script does.
class Mover : public Component {
public:
    float speed = 2.5f;
    // At 2.5 m/s and 0.02 s a step this is 0.05 m a step.
    void FixedUpdate() override { transform().translate({speed * Time::kFixedDeltaTime, 0, 0}); }
};

TEST_F(RigidbodyTest, DynamicBodyFallsAndRestsOnAStaticBox) {
    staticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& rb = crate("Crate", {0, 3, 0});
    step(150);
    // The floor's top is at y = 0, so a 1 m crate rests with its centre at 0.5.
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.01f);
}

TEST_F(RigidbodyTest, SleepingBodyFallsWhenItsFloorIsHidden) {
    GameObject& floor = staticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    staticBox("Basement", {0, -10.5f, 0}, {20, 1, 20});
    Rigidbody& rb = crate("Crate", {0, 0.6f, 0});
    step(300);
    // The test needs a sleeping body: Bullet does not move one until it is woken, so a crate that
    // nobody wakes would stay hanging at 0.5 when the floor goes.
    ASSERT_FALSE(rb.bulletBody()->isActive()) << "settled and asleep";
    floor.setActive(false);
    step(150);
    // The basement's top is at y = -10, and half a crate above it is -9.5.
    EXPECT_NEAR(rb.transform().position().y, -9.5f, 0.05f);
}

TEST_F(RigidbodyTest, KinematicFreezeHoldsTheBodyAndReleaseStartsAtRest) {
    Rigidbody& rb = crate("Car", {0, 50, 0});
    step(20);
    // 0.4 s of falling gives about -3.9 m/s, so there is real speed for the freeze to take away.
    ASSERT_LT(rb.velocity().y, -3.0f);
    rb.setKinematic(true);
    const vec3 frozenAt = rb.transform().position();
    const quat frozenRot = rb.transform().rotation();
    // Neither this velocity nor the impulse may move the frozen body, or be saved up and show
    // after the release.
    rb.setVelocity({0, -50, 0});
    rb.addImpulse({0, 1000, 0});
    step(50);
    EXPECT_EQ(rb.transform().position(), frozenAt);
    EXPECT_EQ(rb.transform().rotation(), frozenRot);
    EXPECT_EQ(rb.velocity(), vec3(0.0f));

    // Moved by code while frozen (a respawn), then released: it starts there, at rest.
    rb.transform().setPosition({5, 20, 5});
    rb.setKinematic(false);
    EXPECT_EQ(rb.velocity(), vec3(0.0f));
    step(1);
    EXPECT_NEAR(rb.transform().position().x, 5.0f, 1e-5f);
    // One step of gravity from rest, about -0.196 m/s; any speed left from before the freeze would
    // show here.
    EXPECT_NEAR(rb.velocity().y, -9.81f * Time::kFixedDeltaTime, 1e-3f);
}

TEST_F(RigidbodyTest, CodeMovingADynamicBodyPlacesItAndKeepsItsVelocity) {
    Rigidbody& rb = crate("Crate", {0, 0, 0});
    rb.setUseGravity(false);
    rb.setVelocity({1, 0, 0});
    step(5);
    rb.transform().setPosition({10, 10, 10});
    step(1);
    // The new place plus one step at 1 m/s, 10 + 0.02.
    EXPECT_NEAR(rb.transform().position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb.transform().position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ChildOfAMovingPlatformRidesAlongAndStaysWhenTakenOff) {
    GameObject& platform = staticBox("Hurdle", {0, -0.5f, 0}, {40, 1, 6});
    platform.addComponent<Rigidbody>().setKinematic(true);
    auto& mover = platform.addComponent<Mover>();
    // Keeps the platform still while the car settles, so that the distances below start from x =
    // 0.
    mover.speed = 0.0f;
    Rigidbody& rider = crate("Car", {0, 0.6f, 0});
    step(40);
    ASSERT_NEAR(rider.transform().position().y, 0.5f, 0.03f);

    // Not a child: the platform slides under it.
    mover.speed = 2.5f;
    step(20);
    EXPECT_NEAR(rider.transform().position().x, 0.0f, 0.02f);

    rider.gameObject().setParent(&platform);
    // The platform has gone 20 steps of 0.05 m to x = 1 while the car stayed near 0, so the offset
    // is about -1.
    const float offset = rider.transform().position().x - platform.transform().position().x;
    step(40);
    // 40 steps as parent add 2 m to the 1 m gone before; the car is carried from 0 to about 2.
    EXPECT_NEAR(platform.transform().position().x, 1.0f + 2.0f, 1e-3f);
    EXPECT_NEAR(rider.transform().position().x - platform.transform().position().x, offset, 0.02f);
    EXPECT_NEAR(rider.transform().position().y, 0.5f, 0.03f);

    rider.gameObject().setParent(nullptr);
    const vec3 left = rider.transform().position();
    EXPECT_NEAR(left.x, 2.0f, 0.03f) << "taken off where it was";
    step(40);
    // The platform goes another 2 m, to 5, without the car.
    EXPECT_NEAR(rider.transform().position().x, left.x, 0.02f);
    EXPECT_NEAR(platform.transform().position().x, 5.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ChildCollidersArePartsOfTheBodyAndRaysNameThePart) {
    staticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& car = object("Car", {0, 2, 0});
    // The car has no collider of its own; its shape comes from the two children, which sit at its
    // height. Each reaches 0.5 m down, so the car rests at y = 0.5.
    auto& rb = car.addComponent<Rigidbody>();
    rb.setMass(100.0f);
    GameObject& left = object("Left", {-1, 2, 0}, &car);
    box(left, {1, 1, 1});
    GameObject& right = object("Right", {1, 2, 0}, &car);
    auto& ball = right.addComponent<SphereCollider>();
    ball.setRadius(0.5f);
    step(150);
    EXPECT_EQ(ball.attachedRigidbody(), &rb);
    EXPECT_TRUE(ball.inWorld());
    EXPECT_NEAR(car.transform().position().y, 0.5f, 0.03f);
    const auto hit = world.raycast({1, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    // The hit names the child's collider, but the body is the one on the parent.
    EXPECT_EQ(hit->collider, &ball);
    EXPECT_EQ(hit->rigidbody, &rb);
}

TEST_F(RigidbodyTest, ColliderLeavesAndRejoinsItsBodyWithItsObject) {
    GameObject& car = object("Car", {0, 0, 0});
    car.addComponent<Rigidbody>().setUseGravity(false);
    GameObject& part = object("Part", {3, 0, 0}, &car);
    box(part, {1, 1, 1});
    step(1);
    EXPECT_TRUE(world.raycast({3, 5, 0}, {0, -1, 0}, 10));
    part.setActive(false);
    // No step runs between setActive and the ray, so the collider must leave and rejoin at once.
    EXPECT_FALSE(world.raycast({3, 5, 0}, {0, -1, 0}, 10));
    part.setActive(true);
    EXPECT_TRUE(world.raycast({3, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(RigidbodyTest, ConvexMeshAndCapsuleBodiesLandOnATriangleFloor) {
    GameObject& floor = object("Floor", {0, 0, 0});
    auto& ground = floor.addComponent<MeshCollider>();
    // Two triangles make a 20 m square at y = 0, both wound to face up.
    ground.setMesh({{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2}});
    GameObject& rock = object("Rock", {-2, 2, 0});
    auto& hull = rock.addComponent<MeshCollider>();
    // The rock moves, so it uses a convex hull, unlike the floor, which is a plain triangle mesh.
    hull.setConvex(true);
    hull.setMesh({{{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 1, 0}}, {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3}});
    rock.addComponent<Rigidbody>().setMass(5.0f);
    GameObject& pill = object("Pill", {2, 2, 0});
    pill.addComponent<CapsuleCollider>();
    pill.addComponent<Rigidbody>().setMass(5.0f);
    step(150);
    // The rock's base is at its local y = 0, so its origin ends at floor height. The pill only has
    // to end between 0.4 and 1.1, in no exact pose.
    EXPECT_NEAR(rock.transform().position().y, 0.0f, 0.05f);
    EXPECT_GT(pill.transform().position().y, 0.4f);
    EXPECT_LT(pill.transform().position().y, 1.1f);
}

TEST_F(RigidbodyTest, MeshProviderSuppliesTrianglesOfObjectsWithoutTheirOwn) {
    // A second engine, because the mesh provider goes in with the world's definition and the
    // fixture's world is already made without one.
    Engine other(EngineDef{.assetsDir = "", .dataDir = "", .echoLog = false});
    PhysicsWorldDef def;
    def.meshProvider = [](const GameObject& go, TriangleMesh& out) {
        // Returning false means no mesh for this object, which leads to the error expected for
        // Nothing.
        if (go.name() != "Road") return false;
        out = {{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}};
        return true;
    };
    auto& w = other.provide(std::make_unique<PhysicsWorld>(other, def));
    registerPhysicsComponents(other.classes());
    other.scene().createObject("Road").addComponent<MeshCollider>();
    other.scene().createObject("Nothing").addComponent<MeshCollider>();
    const auto hit = w.raycast({0, 3, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Road");
    EXPECT_EQ(other.log().count(LogLevel::Error, "Nothing: MeshCollider has no triangles"), 1);
}

TEST_F(RigidbodyTest, MassAndDragTakeEffectInTheWorld) {
    Rigidbody& rb = crate("Crate", {0, 0, 0});
    rb.setUseGravity(false);
    // Puts the crate in the world with its mass of 10, so the change to 2 has to reach a body that
    // is already there.
    step(1);
    rb.setMass(2.0f);
    rb.addImpulse({4, 0, 0});
    // An impulse of 4 on a mass of 2 gives 2 m/s at once; the old mass would give 0.4.
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-5f);
    rb.setDrag(1.0f);
    step(50);  // one second
    // A drag of 1 for one second leaves a share of 1/e, about 0.74 m/s.
    EXPECT_NEAR(rb.velocity().x, 2.0f * std::exp(-1.0f), 0.01f);
}

}  // namespace
}  // namespace eng::test
