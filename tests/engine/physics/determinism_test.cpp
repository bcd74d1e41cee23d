// The same scene and inputs give the same state, bit for bit, on every run.
#include <cstring>

#include "tests/engine/physics/physics_fixture.h"

namespace eng::test {
namespace {

// Folds n bytes into h and returns the new hash, so calls can be chained by passing the result on.
// Each byte is mixed in by xor and then a multiplication that wraps at 64 bits, which makes the
// result depend on the order of the bytes.
uint64_t fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

class Pusher : public Component {
public:
    // 0.03 m a step makes about 12 m in 400 steps, which takes the sweeper from x = -12 to about
    // 0, through the crates that start between x = -8 and -0.3.
    void FixedUpdate() override { transform().translate({0.03f, 0, 0}); }
};

// A fixture used as a plain object, so that one test can hold two separate engines. Call run once
// per instance, since it adds its objects to the scene each time.
class Scenario : public PhysicsTest {
public:
    using PhysicsTest::count;
    // Pure virtual in testing::Test, so it needs a body before a Scenario can be created by hand.
    void TestBody() override {}
    uint64_t run(int steps) {
        staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
        GameObject& sweeper = staticBox("Sweeper", {-12, 0.5f, 0}, {1, 1, 10});
        sweeper.addComponent<Rigidbody>().setKinematic(true);
        sweeper.addComponent<Pusher>();
        for (int i = 0; i < 4; ++i) volume("Zone" + std::to_string(i), {-6.0f + 4.0f * static_cast<float>(i), 1, 0}, {2, 2, 8});
        // Twelve columns in two layers, with varied depth, tilt and mass so that contacts are
        // uneven. Crate 13 starts at (-7.3, 2.5, -1.01) with a mass of 2.
        for (int i = 0; i < 24; ++i) {
            GameObject& go = object("Crate" + std::to_string(i), {-8.0f + 0.7f * static_cast<float>(i % 12), 1.0f + static_cast<float>(i / 12) * 1.5f,
                                                               -2.0f + 0.33f * static_cast<float>(i % 5)});
            go.transform().setRotation(eulerDegrees({7.0f * static_cast<float>(i), 13.0f * static_cast<float>(i), 0}));
            box(go, {0.6f, 0.6f, 0.6f});
            go.addComponent<Rigidbody>().setMass(1.0f + static_cast<float>(i % 3));
            record(go);
        }
        step(steps);
        uint64_t h = 1469598103934665603ull;
        for (const auto& o : engine.scene().objects()) {
            const vec3 p = o->transform().position();
            const quat q = o->transform().rotation();
            // Hashes the raw bytes of the floats, so a difference in the last bit counts. The
            // objects must also come in the same order in both runs.
            h = fnv(h, &p, sizeof p);
            h = fnv(h, &q, sizeof q);
        }
        for (const auto& e : events) h = fnv(h, e.data(), e.size());
        return h;
    }
};

TEST(DeterminismTest, TwoRunsOfTheSameSceneHashAlike) {
    Scenario a, b;
    const uint64_t first = a.run(400);
    const uint64_t second = b.run(400);
    EXPECT_EQ(first, second);
    // Equal hashes would prove little if nothing had touched.
    EXPECT_GT(a.count("enter"), 4) << "the scene did something worth hashing";
}

}  // namespace
}  // namespace eng::test
