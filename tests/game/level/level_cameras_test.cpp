// The level's cameras: the camera button's presets, the camera behaviours, the drive camera kept
// in front of a wall that comes between it and the car, the road ahead in view on the real levels,
// and the camera kept out of the car and the track while the car tumbles and falls.
#include <algorithm>
#include <string>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/core/draw_interpolation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision_groups.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/view_projection.h"
#include "engine/vehicle/drive_camera.h"
#include "engine/vehicle/guide_line.h"
#include "game/driving/autopilot.h"
#include "game/driving/camera_handler.h"
#include "game/driving/camera_orbit.h"
#include "game/driving/camera_rules.h"
#include "game/driving/look_at_camera.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/driving/track_path.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

constexpr float kAspect = 16.0f / 9.0f;  // the window the game opens

// A box in an object's own space, metres.
struct Box {
    eng::vec3 min{1e30f}, max{-1e30f};
    void add(eng::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool contains(eng::vec3 p, float margin) const {
        return glm::all(glm::greaterThan(p, min - margin)) && glm::all(glm::lessThan(p, max + margin));
    }
    // Whether the segment from `a` to `b` passes through the box.
    bool crossedBy(eng::vec3 a, eng::vec3 b) const {
        float t0 = 0.0f, t1 = 1.0f;
        const eng::vec3 d = b - a;
        for (int k = 0; k < 3; ++k) {
            if (std::abs(d[k]) < 1e-9f) {
                if (a[k] < min[k] || a[k] > max[k]) return false;
                continue;
            }
            float ta = (min[k] - a[k]) / d[k], tb = (max[k] - a[k]) / d[k];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) return false;
        }
        return true;
    }
};

class Cameras : public LevelFixture {
protected:
    eng::DriveCamera& camera() { return *object("ZephCamera").getComponent<eng::DriveCamera>(); }
    // The drive camera's object wherever it is (riding a hurdle, it is the hurdle's child).
    const eng::GameObject& rig() { return engine().scene().requireObjectOfType<eng::DriveCamera>().gameObject(); }

    // The car as drawn: the bounds of its meshes in its own space.
    Box carBounds() {
        Box box;
        std::vector<eng::MeshRenderer*> parts;
        vehicle().getComponentsInChildren(parts);
        const eng::mat4 toCar = glm::inverse(vehicle().transform().localToWorld());
        for (auto* r : parts) {
            std::string error;
            const eng::MeshBounds b = eng::computeBounds(eng::buildMeshData(r->mesh, error));
            const eng::mat4 m = toCar * r->transform().localToWorld();
            for (int c = 0; c < 8; ++c)
                box.add(eng::vec3(m * eng::vec4(c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z, 1.0f)));
        }
        return box;
    }
    // Where the car is drawn this frame.
    eng::DrawnPose drawnCar() { return engine().get<eng::DrawInterpolation>().drawnPose(vehicle()); }
    eng::vec3 inCar(eng::vec3 world) {
        const eng::DrawnPose car = drawnCar();
        return glm::inverse(car.rotation) * (world - car.position);
    }
    // A world point in the main camera's clip space, divided: inside the view when x and y lie in
    // -1..1 and w > 0 (returned as the z).
    eng::vec3 onScreen(eng::vec3 world) {
        auto* cam = eng::Camera::main(engine().scene());
        const eng::vec4 clip = eng::cameraProjection(cam->params(), kAspect) * cam->params().view * eng::vec4(world, 1.0f);
        return {clip.x / clip.w, clip.y / clip.w, clip.w};
    }
    // Whether a sphere of `radius` at `p` reaches into a track piece (a static or kinematic collider).
    bool touchesTrack(eng::vec3 p, float radius) {
        auto& world = engine().get<eng::PhysicsWorld>();
        world.flush();
        btSphereShape sphere(radius);
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        struct Touch : btCollisionWorld::ContactResultCallback {
            bool touched = false;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return (proxy->m_collisionFilterGroup & (eng::collision::kStatic | eng::collision::kKinematic)) != 0;
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int,
                                     int) override {
                if (cp.getDistance() < 0.0f) touched = true;
                return 0.0f;
            }
        } touch;
        world.bullet().contactTest(&probe, touch);
        if (touch.touched) return true;
        // Deep in the middle of a road's 1 m slab the sphere touches neither face: a track piece
        // both over and under the point, less than a metre apart, catches that.
        auto solid = [&](eng::vec3 dir) {
            const auto hit = world.raycast(p, dir, 1.0f);
            return hit && hit->rigidbody != &body();
        };
        return solid({0, 1, 0}) && solid({0, -1, 0});
    }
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

// At every frame of a drive by the autopilot, the centre line 60 m ahead of the car is inside the
// view of a 16:9 window, and the car does not stand between it and the camera.
struct RoadAheadCase {
    int level;
    bool human;
};

class RoadAhead : public Cameras, public testing::WithParamInterface<RoadAheadCase> {};

TEST_P(RoadAhead, TheRoadSixtyMetresAheadIsInViewAndNotBehindTheCar) {
    const RoadAheadCase c = GetParam();
    loadLevel(c.level);
    frames(1);
    const Box car = carBounds();
    const auto& line = engine().scene().requireObjectOfType<game::TrackPath>().points;
    vehicle().addComponent<game::Autopilot>().human = c.human;
    size_t from = 0;
    int checked = 0;
    float worstX = 0.0f, worstY = 0.0f;
    const bool finished = runUntil([&] {
        if (player().finishEntered() || shown("Canvas/WatchVideoPanel")) return true;
        const eng::vec3 at = drawnCar().position;
        const eng::LinePlace here = eng::nearestOnLine(line, at, from > 2 ? from - 2 : 0, 30);
        from = here.segment;
        const eng::vec3 ahead = eng::alongLine(line, here, 60.0f).point;
        const eng::vec3 seen = onScreen(ahead);
        EXPECT_GT(seen.z, 0.0f) << "behind the camera at " << engine().time().time << " s";
        EXPECT_LE(std::abs(seen.x), 1.0f) << "out of the view's side at " << engine().time().time << " s";
        EXPECT_LE(std::abs(seen.y), 1.0f) << "out of the view's top or bottom at " << engine().time().time << " s";
        EXPECT_FALSE(car.crossedBy(inCar(rig().transform().position()), inCar(ahead))) << "hidden by the car at " << engine().time().time << " s";
        worstX = std::max(worstX, std::abs(seen.x));
        worstY = std::max(worstY, std::abs(seen.y));
        ++checked;
        return HasFailure();
    }, 200 * 50);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(player().finishEntered()) << "the autopilot did not reach the finish";
    EXPECT_GT(checked, 500);
    RecordProperty("worst", std::to_string(worstX) + " " + std::to_string(worstY));
}

INSTANTIATE_TEST_SUITE_P(Levels, RoadAhead,
                         testing::Values(RoadAheadCase{0, false}, RoadAheadCase{1, false}, RoadAheadCase{2, false}, RoadAheadCase{3, false},
                                         RoadAheadCase{4, false}, RoadAheadCase{5, false}, RoadAheadCase{0, true}, RoadAheadCase{1, true},
                                         RoadAheadCase{2, true}),
                         [](const testing::TestParamInfo<RoadAheadCase>& info) {
                             return "Level" + std::to_string(info.param.level) + (info.param.human ? "Human" : "Ideal");
                         });

// Off the road in every way a drive goes wrong: the camera never enters the car or a track piece
// (it keeps more than the near plane from both) and keeps the car in view, until the car is caught.
struct MishapCase {
    const char* name;
    int level;
    float throttleSeconds;  // full throttle from the start, no steering, for this long
    float steer;            // then this steer (-1 to 1) with the handbrake, at that speed
    eng::vec3 spin;         // and this spin given to the car then, radians per second in its own axes
};

class Mishap : public Cameras, public testing::WithParamInterface<MishapCase> {};

TEST_P(Mishap, TheCameraStaysOutOfTheCarAndTheTrackAndSeesTheCar) {
    const MishapCase c = GetParam();
    loadLevel(c.level);
    frames(1);
    const Box car = carBounds();
    const float nearPlane = eng::Camera::main(engine().scene())->nearPlane;
    const eng::vec3 road = engine().scene().requireObjectOfType<game::TrackPath>().points.at(20);
    for (float depth : {0.2f, 0.5f, 0.8f}) ASSERT_TRUE(touchesTrack(road - eng::vec3(0, depth, 0), 0.45f)) << "inside the road " << depth;
    ASSERT_FALSE(touchesTrack(road + eng::vec3(0, 2.0f, 0), 0.45f));
    act("press Up");
    runGame(c.throttleSeconds);
    if (c.steer != 0.0f) {
        act(c.steer > 0 ? "press Right" : "press Left");
        act("press Space");
    }
    if (c.spin != eng::vec3(0.0f)) body().setAngularVelocity(vehicle().transform().rotation() * c.spin);
    int frame = 0;
    const bool caught = runUntil([&] {
        ++frame;
        const eng::vec3 eye = rig().transform().position();
        EXPECT_FALSE(car.contains(inCar(eye), nearPlane)) << "in the car at frame " << frame;
        EXPECT_FALSE(touchesTrack(eye, 0.45f)) << "in or against a track piece at frame " << frame;
        const eng::vec3 seen = onScreen(drawnCar().position);
        EXPECT_TRUE(seen.z > 0.0f && std::abs(seen.x) < 1.0f && std::abs(seen.y) < 1.0f) << "the car is out of view at frame " << frame;
        return shown("Canvas/WatchVideoPanel") || HasFailure();
    }, 30 * 50);
    EXPECT_TRUE(caught && shown("Canvas/WatchVideoPanel")) << "the car never fell";
}

INSTANTIATE_TEST_SUITE_P(Drives, Mishap,
                         testing::Values(MishapCase{"StraightOffTheFirstBendOfLevel0", 0, 30.0f, 0.0f, {}},
                                         MishapCase{"StraightOffTheFirstBendOfLevel1", 1, 30.0f, 0.0f, {}},
                                         MishapCase{"StraightOffTheClimbOfLevel2", 2, 30.0f, 0.0f, {}},
                                         MishapCase{"StraightOffLevel5", 5, 30.0f, 0.0f, {}},
                                         MishapCase{"SpunOffTheSideLeft", 0, 2.5f, -1.0f, {}},
                                         MishapCase{"SpunOffTheSideRight", 3, 2.5f, 1.0f, {}},
                                         MishapCase{"RolledOverAtSpeed", 0, 2.5f, 1.0f, {0.0f, 0.0f, 9.0f}},
                                         MishapCase{"TumbledEndOverEnd", 1, 3.0f, 0.0f, {8.0f, 2.0f, 0.0f}}),
                         [](const testing::TestParamInfo<MishapCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gametest
