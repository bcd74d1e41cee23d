// The drive camera rig: following, its settings, the saved reverse view, the cinematic mode, the
// look into the road ahead, a vehicle put somewhere else, a fall.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/platform/prefs_store.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace eng::test {
namespace {

// Degrees about the vertical axis: 0 faces +z and 90 faces +x, so a forward of (1, 0, 0) gives
// atan2(1, 0) = 90. The height part of forward is ignored.
float headingOf(const Transform& t) { return glm::degrees(std::atan2(t.forward().x, t.forward().z)); }
// Signed shortest turn from a to b, within -180 to 180. From 170 to -170 the plain difference is
// -340, which the remainder brings to 20.
float turn(float a, float b) { return std::remainder(b - a, 360.0f); }

class DriveCameraTest : public VehicleTest {
protected:
    void SetUp() override { road(-300, 300); }
    // Several tests set up the car or the preferences first, as the rig is expected to pick them
    // up by itself: nothing here hands it a vehicle.
    DriveCamera& rig() {
        GameObject& go = engine.scene().createObject("ZephCamera");
        return go.addComponent<DriveCamera>();
    }
};

TEST_F(DriveCameraTest, FollowsBehindAtItsDistanceHeightAndAngle) {
    spawnCar();
    DriveCamera& cam = rig();
    step(5);
    const Transform& c = cam.transform();
    const Transform& t = car->transform();
    // Despite its name this points forwards. Its height is dropped so that a car pitched on its
    // springs doesn't shorten or tilt the distance measured along it.
    const vec3 back = vec3(t.forward().x, 0, t.forward().z);
    EXPECT_NEAR(glm::length(c.position() - (t.position() - glm::normalize(back) * cam.distance + vec3(0, cam.height, 0))), 0.0f, 0.02f);
    // Forward is a unit vector, so the arcsine of its negated y is the downward pitch: positive
    // when the camera looks down.
    EXPECT_NEAR(glm::degrees(std::asin(-c.forward().y)), cam.angle, 0.01f);
    EXPECT_NEAR(turn(headingOf(c), headingOf(t)), 0.0f, 0.1f);

    // At speed the point followed lags a little behind the car; stopped, the rig catches up.
    drive(1.0f);
    step(150);
    // The gap along the heading beyond the resting distance: zero when the rig has caught up,
    // positive when it trails. The references c and t read the current poses, but `back` is still
    // the heading from before the drive, which holds because the car drives straight.
    const float lag = glm::dot(t.position() - c.position(), glm::normalize(back)) - cam.distance;
    EXPECT_GT(lag, 0.5f);
    EXPECT_LT(lag, 4.0f);
    drive(-1.0f);
    step(120);
    drive(0.0f);
    step(100);
    EXPECT_NEAR(glm::dot(t.position() - c.position(), glm::normalize(back)), cam.distance, 0.05f);
    EXPECT_NEAR(c.position().y, t.position().y + cam.height, 0.05f);
}

TEST_F(DriveCameraTest, NewSettingsTakeEffectOnTheNextFrame) {
    spawnCar();
    DriveCamera& cam = rig();
    step(5);
    cam.setDistance(14.7f);
    cam.setHeight(11.1f);
    cam.setAngle(28.8f);
    // A single step has to be enough, so settings that were eased in over several frames would
    // fail here.
    step(1);
    const Transform& c = cam.transform();
    const vec3 offset = c.position() - car->transform().position();
    EXPECT_NEAR(offset.y, 11.1f, 0.02f);
    EXPECT_NEAR(glm::length(vec2(offset.x, offset.z)), 14.7f, 0.02f);
    EXPECT_NEAR(glm::degrees(std::asin(-c.forward().y)), 28.8f, 0.01f);
}

struct SavedMode {
    const char* name;
    const char* value;  // nullptr: the key is absent
    bool reverseView;
};

class ReverseModeTest : public DriveCameraTest, public ::testing::WithParamInterface<SavedMode> {};

TEST_P(ReverseModeTest, CameraReadsTheSavedModeWhenCreated) {
    // The store has to be provided and filled before rig() runs, because the mode is read at
    // creation and no step follows that could pick it up later.
    auto& prefs = engine.provide(PrefsStore::openInMemory(engine.log()));
    if (GetParam().value) prefs.setString("ReverseCamMode", GetParam().value);
    EXPECT_EQ(rig().reverseView(), GetParam().reverseView);
}

// Just the exact text "OFF" turns the reverse view off in these cases; an absent key and the
// lower-case "off" both leave it on.
INSTANTIATE_TEST_SUITE_P(Table, ReverseModeTest,
                         ::testing::Values(SavedMode{"Absent", nullptr, true}, SavedMode{"On", "ON", true}, SavedMode{"Off", "OFF", false},
                                           SavedMode{"Other", "off", true}),
                         [](const ::testing::TestParamInfo<SavedMode>& info) { return std::string(info.param.name); });

TEST_F(DriveCameraTest, TurnsRoundWhileReversingWithTheReverseViewOn) {
    spawnCar();
    DriveCamera& cam = rig();
    step(5);
    const Transform& c = cam.transform();
    const Transform& t = car->transform();
    drive(-1.0f);
    step(150);
    ASSERT_EQ(car->direction(), TravelDirection::Backward);
    EXPECT_TRUE(cam.lookingBack());
    // The magnitude is compared because a half turn sits on the wrap: headings a hair apart can
    // give 179.9 or -179.9.
    EXPECT_NEAR(std::abs(turn(headingOf(c), headingOf(t))), 180.0f, 1.0f) << "looks the way the car travels";
    EXPECT_GT(glm::dot(c.position() - t.position(), t.forward()), 0.0f) << "from beyond the nose, over the car";

    // The throttle is left in reverse, so the setting alone has to bring the camera back behind
    // the car.
    cam.setReverseView(false);
    step(150);
    EXPECT_FALSE(cam.lookingBack());
    EXPECT_NEAR(turn(headingOf(c), headingOf(t)), 0.0f, 1.0f);

    // Switched on again before driving off; otherwise the last check would pass just because the
    // view was disabled.
    cam.setReverseView(true);
    drive(1.0f);
    step(200);
    ASSERT_EQ(car->direction(), TravelDirection::Forward);
    EXPECT_FALSE(cam.lookingBack()) << "no turn while driving forwards";
}

TEST_F(DriveCameraTest, CinematicModeCirclesTheCarLookingAtIt) {
    spawnCar();
    DriveCamera& cam = rig();
    step(5);
    cam.setCameraMode(DriveCamera::kCinematic);
    step(1);
    const Transform& c = cam.transform();
    // Bearing of the camera as seen from the car, on the same scale as headingOf.
    auto bearing = [&] {
        const vec3 d = c.position() - car->transform().position();
        return glm::degrees(std::atan2(d.x, d.z));
    };
    const float first = bearing();
    for (int i = 0; i < 100; ++i) {
        step(1);
        // The aim is a point 0.8 m above the car's origin, and a dot product of 0.999 allows about
        // 2.6 degrees of error.
        const vec3 toCar = glm::normalize(car->transform().position() + vec3(0, 0.8f, 0) - c.position());
        ASSERT_GT(glm::dot(c.forward(), toCar), 0.999f) << "looks at the car";
    }
    // The 100 steps above make 2 seconds, hence the factor.
    EXPECT_NEAR(turn(first, bearing()), cam.orbitSpeed * 2.0f, 0.5f) << "orbits at its speed";
    const float reach = glm::length(vec2(c.position().x, c.position().z) - vec2(car->transform().position().x, car->transform().position().z));
    EXPECT_GT(reach, cam.orbitDistance * 0.7f);
    EXPECT_LT(reach, cam.orbitDistance * 1.5f);
    // With the 2 seconds already spent, a whole shot length more must pass the end of the first
    // shot. Had that shot simply gone on, the bearing would be the start plus orbitSpeed times the
    // total time; being over 20 degrees away from it shows a cut.
    step(static_cast<int>(cam.shotLength / Time::kFixedDeltaTime));
    EXPECT_GT(std::abs(turn(first + cam.orbitSpeed * (2.0f + cam.shotLength), bearing())), 20.0f) << "a new shot began";

    // An unknown mode is refused with one warning and the current mode stays.
    cam.setCameraMode(3);
    EXPECT_EQ(cam.cameraMode(), DriveCamera::kCinematic);
    EXPECT_EQ(engine.log().count(LogLevel::Warning, "no camera mode 3"), 1);
    cam.setCameraMode(DriveCamera::kThirdPerson);
    step(1);
    EXPECT_NEAR(glm::degrees(std::asin(-c.forward().y)), cam.angle, 0.01f);
}

TEST_F(DriveCameraTest, RigFromDataStartsInItsModeAndFindsTheScenesVehicle) {
    spawnCar();
    SceneLoader loader(engine);
    engine.scene().adopt(loader.buildScene(json::parse(R"({"objects": [
        {"name": "ZephCamera", "components": [{"type": "DriveCamera", "cameraMode": 4, "orbitDistance": 12, "shotLength": 3}]},
        {"name": "OddCamera", "components": [{"type": "DriveCamera", "cameraMode": 2}]}]})")), nullptr);
    auto& cam = *engine.scene().require("ZephCamera").getComponent<DriveCamera>();
    EXPECT_EQ(cam.cameraMode(), DriveCamera::kCinematic);
    EXPECT_EQ(cam.orbitDistance, 12.0f);
    // Unlike the setter, which keeps the mode in use, loading an unknown mode from data ends in
    // third person.
    EXPECT_EQ(engine.scene().require("OddCamera").getComponent<DriveCamera>()->cameraMode(), DriveCamera::kThirdPerson);
    EXPECT_EQ(engine.log().count(LogLevel::Warning, "OddCamera: DriveCamera has no camera mode 2"), 1);
    step(2);
    EXPECT_LT(glm::length(cam.transform().position() - car->transform().position()), 20.0f) << "it found the car";
}

float pitchOf(const Transform& t) { return glm::degrees(std::asin(-t.forward().y)); }

// The car stands on a straight road facing +z; the guide line turns right 5 m ahead of it.
TEST_F(DriveCameraTest, SwingsIntoTheBendAheadOfAGuideLineAndOnlyThen) {
    spawnCar();
    DriveCamera& cam = rig();
    const Transform& c = cam.transform();
    // The second leg goes 30 m right and 30 m on, a bend of 45 degrees.
    const std::vector<vec3> bend{{0, 0, -50}, {0, 0, 5}, {30, 0, 35}};
    cam.setGuideLine(bend);
    step(150);
    // 18 m along the line from the car is 13 m into the bend: 33 degrees right of the car's heading.
    const float intoBend = turn(headingOf(car->transform()), headingOf(c));
    // Those 13 m at 45 degrees add 9.2 m on both axes, putting the point at x 9.2, z 14.2, and
    // atan2(9.2, 14.2) is 33 degrees. The camera turns by the lookInto share of that.
    EXPECT_NEAR(intoBend, cam.lookInto * 33.0f, 2.0f);
    const vec3 toCar = glm::normalize(car->transform().position() - c.position());
    EXPECT_GT(glm::dot(glm::normalize(vec3(toCar.x, 0, toCar.z)), glm::normalize(vec3(c.forward().x, 0, c.forward().z))), 0.999f)
        << "it swings round the car, still looking at it";

    cam.setGuideLine({{0, 0, 50}, {0, 0, -50}});  // a line the car would drive the wrong way
    // The wait also lets the swing from the previous line die out.
    step(150);
    EXPECT_NEAR(turn(headingOf(car->transform()), headingOf(c)), 0.0f, 0.5f) << "behind the car, not round to face it";
    cam.setGuideLine({{30, 0, -50}, {30, 0, 50}});  // 30 m to the side: the car is not on it
    step(150);
    EXPECT_NEAR(turn(headingOf(car->transform()), headingOf(c)), 0.0f, 0.5f);
    cam.setGuideLine({});
    step(150);
    EXPECT_NEAR(turn(headingOf(car->transform()), headingOf(c)), 0.0f, 0.5f);
}

TEST_F(DriveCameraTest, LooksFartherAheadAsTheSpeedGrows) {
    spawnCar();
    DriveCamera& cam = rig();
    step(5);
    EXPECT_NEAR(pitchOf(cam.transform()), cam.angle, 0.01f);
    float last = cam.angle;
    drive(1.0f);
    for (int i = 0; i < 8; ++i) {
        step(40);
        const float pitch = pitchOf(cam.transform());
        // Pitch is positive downwards, so looking farther ahead means it may not grow from one
        // sample to the next.
        EXPECT_LE(pitch, last + 1e-3f) << "it looks up as it speeds up, at " << car->speedKmh() << " km/h";
        last = pitch;
    }
    // Makes sure the final check covers most of the speed range and not just a crawl.
    ASSERT_GT(car->speedKmh(), cam.liftKmh * 0.8f);
    // The lift is proportional up to liftKmh and then capped: at half that speed the pitch drops
    // by half of speedPitch.
    EXPECT_NEAR(pitchOf(cam.transform()), cam.angle - cam.speedPitch * std::min(1.0f, car->speedKmh() / cam.liftKmh), 0.5f);
}

TEST_F(DriveCameraTest, AVehiclePutElsewhereIsSeenFromBehindInTheSameFrame) {
    spawnCar();
    DriveCamera& cam = rig();
    step(5);
    car->transform().setPositionAndRotation({0, 0.5f, 150}, eulerDegrees({0, 90, 0}));
    step(1);
    const Transform& t = car->transform();
    // Built from the pose after the step, so any settling of the car in that step counts for both
    // sides.
    const vec3 wanted = t.position() - t.forward() * cam.distance + vec3(0, cam.height, 0);
    EXPECT_NEAR(glm::distance(cam.transform().position(), wanted), 0.0f, 0.2f);
    EXPECT_NEAR(turn(headingOf(cam.transform()), 90.0f), 0.0f, 0.5f);
}

TEST_F(DriveCameraTest, WatchesAFallFromWhereItStoodAndFollowsAgainOnTheGround) {
    spawnCar({0, 0.5f, 280});  // 20 m before the road's end
    DriveCamera& cam = rig();
    step(5);
    drive(1.0f);
    // The lambda stops at the first step in which the fall is being watched, so the checks below
    // see that very moment; 400 steps bound the wait.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 400 && !cam.watchingFall(); ++i) step(1);
        return cam.watchingFall();
    }()) << "the car never fell";
    // The car starts with its origin at y 0.5, so a fall of fallDrop ends near 0.5 - fallDrop; 0.6
    // adds a small margin.
    EXPECT_LT(car->transform().position().y, -cam.fallDrop + 0.6f);
    const vec3 at = cam.transform().position();
    EXPECT_GT(at.y, 0.0f) << "it stopped above the road";
    for (int i = 0; i < 30; ++i) {
        step(1);
        // Exact equality is meant: the camera may turn after the car but not move at all.
        EXPECT_EQ(cam.transform().position(), at);
        const vec3 toCar = glm::normalize(car->transform().position() - at);
        EXPECT_GT(glm::dot(cam.transform().forward(), toCar), 0.99f) << "it keeps the car in view";
    }
    car->transform().setPositionAndRotation({0, 0.5f, 0}, quat(1, 0, 0, 0));
    // The placed car should start from rest, without the speed of its fall.
    car->body()->setVelocity(vec3(0));
    drive(0.0f);
    step(60);
    EXPECT_FALSE(cam.watchingFall());
    EXPECT_NEAR(cam.transform().position().y, car->transform().position().y + cam.height, 0.2f) << "following again";
}

TEST_F(DriveCameraTest, HoldsStillWhileTheGameIsPaused) {
    spawnCar();
    DriveCamera& cam = rig();
    step(5);
    const vec3 at = cam.transform().position();
    engine.time().timeScale = 0.0f;
    // Moving the car gives the rig something to follow; with a car at rest the test would pass
    // even if the pause were ignored.
    car->transform().setPosition(car->transform().position() + vec3(5, 0, 0));
    step(20);
    EXPECT_EQ(cam.transform().position(), at);
}

}  // namespace
}  // namespace eng::test
