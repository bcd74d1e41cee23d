// The vehicle on the kind of track the game builds: trigger volumes, a ramp over a gap, a narrow
// road driven by keyboard, tight curves at speed on a held key, taps at speed, a moving hurdle; and the
// same run twice.
#include <cmath>

#include "engine/physics/sphere_collider.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace eng::test {
namespace {

// Counts the trigger events that reach its own object. Volumes entered before it was added are not
// in `enters`.
class EnterCounter : public Component {
public:
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

class Mover : public Component {
public:
    vec3 velocity{0.0f};  // metres per second
    // Moves the transform directly by one fixed step's worth: 2 m/s gives 0.04 m per step of 0.02
    // s.
    void FixedUpdate() override { transform().translate(velocity * Time::kFixedDeltaTime); }
};

class VehicleTrackTest : public VehicleTest {
protected:
    GameObject& volume(const std::string& name, vec3 at, vec3 size) {
        GameObject& go = engine.scene().createObject(name);
        go.transform().setPosition(at);
        auto& box = go.addComponent<BoxCollider>();
        box.setSize(size);
        box.setTrigger(true);
        return go;
    }
};

TEST_F(VehicleTrackTest, FourWheelsStayOnTheGroundThroughTriggerVolumes) {
    road(-20, 600);
    // Reaches from z -20 to 600, the whole road, so the car is inside it from the start and never
    // leaves it during the test.
    volume("Ground", {0, 0.2f, 290}, {8, 1.2f, 620});
    for (int i = 0; i < 60; ++i) {
        GameObject& coin = engine.scene().createObject("Coin" + std::to_string(i));
        // The last coin is at z 20 + 8 * 59 = 492 and the last boost volume below ends at 482, so
        // the car has left them all when the loop stops at 520.
        coin.transform().setPosition({i % 2 ? 0.4f : -0.4f, 0.6f, 20.0f + 8.0f * static_cast<float>(i)});
        auto& s = coin.addComponent<SphereCollider>();
        s.setRadius(1.0f);
        s.setTrigger(true);
    }
    for (int i = 0; i < 10; ++i) volume("Boost" + std::to_string(i), {0, 0.5f, 30.0f + 50.0f * static_cast<float>(i)}, {8, 2, 4});
    spawnCar();
    // Added after settling, so that the ground volume, already entered, stays out of the counts.
    auto& counter = car->gameObject().addComponent<EnterCounter>();
    drive(1.0f);
    int lostWheel = 0;
    // The step limit ends the loop for a car that stalls; the counts below then fail instead of
    // the test hanging.
    while (car->transform().position().z < 520.0f && world.steps() < 3000) {
        step();
        if (car->wheelsOnGround() != 4) ++lostWheel;
    }
    EXPECT_EQ(lostWheel, 0) << "no wheel may find the ground missing inside a volume";
    EXPECT_EQ(counter.enters, 60 + 10) << "the ground volume was entered before the counter came";
    EXPECT_EQ(counter.exits, 60 + 10);
    EXPECT_NEAR(car->transform().position().x, 0.0f, 0.1f);
}

struct JumpCase {
    const char* name;
    float airbornePull;  // m/s² of extra downward pull while no wheel touches, as the game adds
};

class VehicleJumpTest : public VehicleTrackTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(VehicleJumpTest, JumpsTheRampOverTheGapAndLandsOnTheFarSide) {
    const float top = 50.0f;  // an elevated track, nothing below
    road(-20, 150, top);
    // Climbs 4.25 m over 20 m, about 12 degrees. The gap runs from z 170 to 183, and the far road
    // lies at the height of the ramp's foot, so the car lands 4.25 m below the lip.
    ramp(150, 170, top, 4.25f);
    road(183, 500, top);
    spawnCar({0, top + 0.5f, 0});
    drive(1.0f);
    bool flew = false;
    float lowest = 1e9f, minUp = 1.0f;
    while (car->transform().position().z < 400.0f && world.steps() < 2000) {
        if (car->wheelsOnGround() == 0) {
            flew = true;
            // Changes the velocity before the step that uses it. A pull of 50 takes 50 * 0.02 = 1
            // m/s off the vertical speed each airborne step.
            car->body()->setVelocity(car->body()->velocity() - vec3(0, GetParam().airbornePull * Time::kFixedDeltaTime, 0));
        }
        step();
        // Sampled after every step, so that a short dip or tilt in mid-air counts even if the car
        // recovers from it.
        lowest = std::min(lowest, car->transform().position().y);
        minUp = std::min(minUp, car->transform().up().y);
    }
    EXPECT_TRUE(flew);
    EXPECT_GT(car->transform().position().z, 400.0f) << "it got across";
    EXPECT_GT(lowest, top - 1.0f) << "never dropped into the gap";
    EXPECT_GT(minUp, 0.9f) << "never tipped far";
    step(50);
    EXPECT_EQ(car->wheelsOnGround(), 4) << "no bounce off after landing";
    EXPECT_NEAR(car->transform().position().y, top + 0.11f, 0.05f);
    EXPECT_NEAR(car->transform().position().x, 0.0f, 1.0f);
    EXPECT_GT(car->speedKmh(), 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, VehicleJumpTest,
                         ::testing::Values(JumpCase{"GravityOnly", 0.0f}, JumpCase{"WithTheGamesAirbornePull", 50.0f}),
                         [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

TEST_F(VehicleTrackTest, HoldsAnEightMetreTrackAtSpeedWithKeyboardSteering) {
    road(-20, 1500);
    spawnCar();
    drive(1.0f);
    step(300);
    // Dropping the override hands the car back to the keyboard; while it is set, the scripted
    // input drives. The car has had 6 s at full throttle by now.
    car->setInputOverride(std::nullopt);
    holdKey(Key::Up, true);
    // A driver on the arrow keys: change lane to +2.5 m, then to -2.5 m, then back to the middle.
    const float targets[] = {2.5f, -2.5f, 0.0f};
    float widest = 0.0f;
    // The steering key now down. Events are queued only when it changes, and the old key's release
    // goes in before the new key's press, so left and right are not held together.
    Key held = Key::Unknown;
    for (float target : targets) {
        for (int i = 0; i < 200; ++i) {
            const vec3 p = car->transform().position();
            const float heading = std::atan2(car->transform().forward().x, car->transform().forward().z);
            // Steers towards the target and back again in time, as the heading term counters the
            // turn already made. From x 0 to target 2.5, a straight car gives 0.75 and presses
            // Right; at a heading of 0.07 rad it gives 0.05, inside the dead band, and no key is
            // held.
            const float want = 0.3f * (target - p.x) - 10.0f * heading;
            const Key next = want > 0.15f ? Key::Right : want < -0.15f ? Key::Left : Key::Unknown;
            if (next != held) {
                if (held != Key::Unknown) holdKey(held, false);
                if (next != Key::Unknown) holdKey(next, true);
                held = next;
            }
            step();
            widest = std::max(widest, std::abs(p.x));
            ASSERT_EQ(car->wheelsOnGround(), 4) << "at x " << p.x;
        }
        EXPECT_NEAR(car->transform().position().x, target, 0.6f);
    }
    // Half the car's width is 0.9 m, and 3.1 + 0.9 is the 4 m from the middle to the edge.
    EXPECT_LT(widest, 3.1f) << "the car (1.8 m wide) stays on the 8 m track";
    EXPECT_GT(car->speedKmh(), 110.0f);
}

struct CurveCase {
    float kmh;        // held through the turn
    float maxRadius;  // metres the car turns at most with the key held at full lock
};

// The game's first car on a wide pad, Right held at full lock at a steady speed: the radius it drives
// is the tightest curve it takes on the keys at that speed. The levels' curves are no tighter than
// 24 m, nor than v² / 22 m/s² at the speed they are driven at (gen_levels.py), so a held key has to
// turn that tight; and it must not turn much tighter at speed, which is a slide.
TEST_F(VehicleTrackTest, AHeldKeyTakesTheTightestCurveOfTheLevelsAtItsSpeed) {
    auto levelRadius = [](float kmh) { return std::max(24.0f, (kmh / 3.6f) * (kmh / 3.6f) / 22.0f); };
    const CurveCase cases[] = {{45.0f, 24.0f}, {70.0f, levelRadius(70.0f)}, {100.0f, levelRadius(100.0f)},
                               {115.0f, levelRadius(115.0f)}, {123.0f, levelRadius(123.0f)}};
    float x = 0.0f;
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.kmh);
        road(-700, 200, 0.0f, 300.0f, x);
        spawnCar({x, 1.0f, -690.0f}, 40, "GameCar");
        float held = 0.0f, turned = 0.0f, run = 0.0f, slip = 0.0f;
        vec3 last = car->transform().position();
        for (int i = 0; i < 4000 && held < 3.0f; ++i) {
            const float kmh = car->forwardSpeedKmh();
            DriveInput in{std::clamp((c.kmh - kmh) * 0.5f, -1.0f, 1.0f)};
            if (held > 0.0f || kmh > c.kmh - 1.0f) in.steerKeys = 1.0f, held += Time::kFixedDeltaTime;
            car->setInputOverride(in);
            step();
            const vec3 p = car->transform().position();
            if (held > 1.5f) {  // settled into the turn: measure it
                run += glm::length(p - last);
                turned += car->body()->angularVelocity().y * Time::kFixedDeltaTime;
                const vec3 v = car->body()->velocity();
                slip = std::max(slip, std::abs(glm::degrees(std::atan2(glm::dot(v, car->transform().right()),
                                                                       glm::dot(v, car->transform().forward())))));
            }
            last = p;
        }
        ASSERT_GT(turned, 0.5f) << "the car turned right for 1.5 s";
        EXPECT_NEAR(car->speedKmh(), c.kmh, 8.0f) << "at the speed asked";
        EXPECT_LT(run / turned, c.maxRadius * 1.05f);
        if (c.kmh > 90.0f) {
            EXPECT_GT(run / turned, c.maxRadius * 0.9f) << "no tighter than the tyres hold";
        }
        if (c.kmh > 60.0f) {
            EXPECT_LT(slip, 3.0f) << "the tyres hold it: no slide";
        }
        EXPECT_GT(car->transform().up().y, 0.9f) << "upright";
        engine.scene().destroy(car->gameObject());
        x += 1000.0f;
    }
}

struct TapCase {
    float kmh;
    float maxHeading[3];  // degrees a tap of 0.1, 0.2 and 0.3 s turns the car at most
    float maxGrowth;      // degrees per second of tap length: how much more a longer tap turns, at most
};

// A tap of Right at a steady speed on a wide pad: the heading the car keeps once the wheel is back in
// the centre. It grows smoothly with the length of the tap, and the faster the car the smaller it is,
// so that at speed a tap a hundredth of a second longer or shorter is a small correction either way,
// never the difference between a nudge and a swerve; the tyres never slide. Slow, a tap still turns
// the car well round.
TEST_F(VehicleTrackTest, ATapTurnsTheCarLessTheFasterItGoes) {
    constexpr float kTaps[] = {0.1f, 0.2f, 0.3f};
    const TapCase cases[] = {{60.0f, {4.5f, 10.5f, 19.0f}, 120.0f}, {100.0f, {1.5f, 4.0f, 8.0f}, 40.0f}, {120.0f, {1.0f, 3.0f, 6.0f}, 30.0f}};
    road(-700, 1700, 0.0f, 400.0f);
    float slowHeading[std::size(kTaps)] = {};
    for (const TapCase& c : cases) {
        float previous = 0.0f;
        for (size_t t = 0; t < std::size(kTaps); ++t) {
            SCOPED_TRACE(testing::Message() << c.kmh << " km/h, tap " << kTaps[t] << " s");
            spawnCar({0.0f, 1.0f, -690.0f}, 40, "GameCar");
            auto heading = [&] { return glm::degrees(std::atan2(car->transform().forward().x, car->transform().forward().z)); };
            float start = 0.0f, held = -1.0f, after = 0.0f, slip = 0.0f;
            while (after < 1.5f && world.steps() < 100000) {
                const float kmh = car->forwardSpeedKmh();
                DriveInput in{std::clamp((c.kmh - kmh) * 0.5f, -1.0f, 1.0f)};
                if (held < 0.0f && kmh > c.kmh - 0.5f) held = 0.0f, start = heading();
                if (held >= 0.0f && held < kTaps[t] - 1e-4f) {
                    in.steerKeys = 1.0f;
                    held += Time::kFixedDeltaTime;
                } else if (held >= 0.0f) {
                    after += Time::kFixedDeltaTime;
                }
                car->setInputOverride(in);
                step();
                const vec3 v = car->body()->velocity();
                if (held >= 0.0f)
                    slip = std::max(slip, std::abs(glm::degrees(std::atan2(glm::dot(v, car->transform().right()),
                                                                           glm::dot(v, car->transform().forward())))));
            }
            const float turned = heading() - start;
            EXPECT_GT(turned, previous) << "a longer tap turns further";
            EXPECT_LT(turned, c.maxHeading[t]);
            if (t > 0) {
                EXPECT_LT((turned - previous) / (kTaps[t] - kTaps[t - 1]), c.maxGrowth) << "smoothly, with no step";
            }
            if (c.kmh == cases[0].kmh) {
                slowHeading[t] = turned;
            } else {
                EXPECT_LT(turned, slowHeading[t]) << "less than the same tap at " << cases[0].kmh << " km/h";
            }
            EXPECT_LT(slip, 2.0f) << "no slide";
            previous = turned;
            engine.scene().destroy(car->gameObject());
            step();
        }
    }
    EXPECT_GT(slowHeading[2], 12.0f) << "slow, a tap still turns the car well round";
}

TEST_F(VehicleTrackTest, RidesAMovingHurdleAsItsChild) {
    GameObject& hurdle = engine.scene().createObject("Hurdle");
    hurdle.transform().setPosition({0, -0.5f, 0});
    hurdle.addComponent<BoxCollider>().setSize({20, 1, 20});
    // Kinematic, so gravity leaves the hurdle alone and only Mover shifts it. Its top is at y 0.
    hurdle.addComponent<Rigidbody>().setKinematic(true);
    auto& mover = hurdle.addComponent<Mover>();
    spawnCar();
    car->gameObject().setParent(&hurdle);
    // Set only after the car has settled and become a child; 150 steps are 3 s, which gives the 6
    // m and 3 m expected below.
    mover.velocity = {2, 0, 1};
    step(150);
    EXPECT_NEAR(car->transform().position().x, 6.0f, 0.05f);
    EXPECT_NEAR(car->transform().position().z, 3.0f, 0.05f);
    EXPECT_EQ(car->wheelsOnGround(), 4);
    // The hurdle moves on another 2 m in x and 1 m in z beneath the car, which must now stay where
    // it was let go.
    car->gameObject().setParent(nullptr);
    const vec3 off = car->transform().position();
    step(50);
    EXPECT_NEAR(glm::length(car->transform().position() - off), 0.0f, 0.05f);
}

// Folds n bytes into h, each by xor and then a multiplication that wraps at 64 bits, so their
// order matters. Passing one result in as the next h chains several values into one hash.
uint64_t fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A fixture created by hand, so that one test can hold two complete engines. The empty TestBody is
// there because the base class leaves it pure virtual.
class ScriptedRun : public VehicleTrackTest {
public:
    void TestBody() override {}
    uint64_t run() {
        road(-20, 800);
        for (int i = 0; i < 20; ++i) volume("Zone" + std::to_string(i), {0, 0.5f, 15.0f + 25.0f * static_cast<float>(i)}, {8, 2, 3});
        spawnCar();
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < 600; ++i) {
            const float t = static_cast<float>(i) * Time::kFixedDeltaTime;
            // Nine seconds of full throttle, then three of reverse input, under a steering wave of
            // up to 0.6. Boost covers steps 201 to 259 and the handbrake 301 to 329.
            drive(i < 450 ? 1.0f : -1.0f, 0.6f * std::sin(t * 1.7f), i > 300 && i < 330, i > 200 && i < 260);
            step();
            const vec3 p = car->transform().position(), v = car->body()->velocity();
            const quat q = car->transform().rotation();
            // Hashes the raw bytes of every step, so a difference in the last bit shows, even one
            // that has vanished by the end.
            h = fnv(fnv(fnv(h, &p, sizeof p), &v, sizeof v), &q, sizeof q);
        }
        return h;
    }
};

TEST(VehicleDeterminismTest, TheSameInputsGiveTheSameRun) {
    ScriptedRun a, b;
    EXPECT_EQ(a.run(), b.run());
}

}  // namespace
}  // namespace eng::test
