/*
 * Schedules component methods by name and checks when, how often and in what order they run. The
 * fixture owns an engine and one component in its scene; a test schedules calls through the
 * component, steps the engine with frames() and reads the call count. Due times run on game time,
 * so the expected counts follow from the 0.1 s default frame multiplied by the time scale.
 */
#include <gtest/gtest.h>

#include "test_components.h"

using coretest::Everything;

namespace {

struct TimedCallsTest : ::testing::Test {
    std::unique_ptr<eng::Engine> engine = coretest::makeEngine();
    Everything& target = engine->scene().createObject("T").addComponent<Everything>();
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine->runFrame(dt);
    }
};

TEST_F(TimedCallsTest, OnceRepeatingAndCancelCountInGameTime) {
    // Three frames reach 0.3 s, short of 0.35; the fourth reaches 0.4 and makes the call.
    target.invoke("Bump", 0.35f);
    frames(3);
    EXPECT_EQ(target.calls, 0);
    frames(1);
    EXPECT_EQ(target.calls, 1);
    frames(10);
    EXPECT_EQ(target.calls, 1);

    target.calls = 0;
    target.invokeRepeating("Bump", 0.0f, 0.25f);
    frames(10);  // 1 s: calls at 0, 0.25, 0.5, 0.75, 1.0
    EXPECT_EQ(target.calls, 5);
    target.cancelInvoke("Bump");
    EXPECT_FALSE(target.isInvoking("Bump"));
    frames(10);
    EXPECT_EQ(target.calls, 5);
}

TEST_F(TimedCallsTest, FrozenAtTimeScaleZeroAndFasterAtBoost) {
    target.invoke("Bump", 1.0f);
    engine->time().timeScale = 0.0f;
    frames(50);
    EXPECT_EQ(target.calls, 0);
    EXPECT_TRUE(target.isInvoking("Bump"));
    engine->time().timeScale = 1.3f;
    frames(7);  // 0.91 s of game time
    EXPECT_EQ(target.calls, 0);
    frames(1);  // 1.04 s
    EXPECT_EQ(target.calls, 1);
}

TEST_F(TimedCallsTest, CancelAllDestroyAndHiddenTargets) {
    target.invoke("Bump", 0.1f);
    target.invokeRepeating("Bump", 0.1f, 0.1f);
    // Without a name, cancelling drops the one-shot and the repeating call together.
    target.cancelInvoke();
    frames(5);
    EXPECT_EQ(target.calls, 0);

    // A hidden object runs no frame callbacks, but a call it scheduled still falls due, and a
    // component switched off keeps its calls too.
    target.invoke("Bump", 0.1f);
    target.gameObject().setActive(false);
    frames(3);
    EXPECT_EQ(target.calls, 1);
    target.gameObject().setActive(true);
    target.setEnabled(false);
    target.invoke("Bump", 0.1f);
    frames(3);
    EXPECT_EQ(target.calls, 2);

    auto& other = engine->scene().createObject("O").addComponent<Everything>();
    other.invokeRepeating("Bump", 0.1f, 0.1f);
    engine->scene().destroy(other.gameObject());
    frames(5);  // no call reaches a deleted component
    // The target's own one-shots have already run, so an empty queue means the repeating call went
    // with its component.
    EXPECT_EQ(engine->timedCalls().size(), 0u);
}

TEST_F(TimedCallsTest, UnknownOrArgumentMethodsAreContentErrors) {
    // The error comes from scheduling itself; no frame has to run.
    EXPECT_THROW(target.invoke("NoSuchMethod", 1.0f), eng::ContentError);
    EXPECT_THROW(target.invoke("Add", 1.0f), eng::ContentError);
}

TEST_F(TimedCallsTest, TenThousandPendingCallsRunInDueOrder) {
    std::vector<int> order;
    struct Tagged : eng::Component {
        std::vector<int>* out = nullptr;
        int id = 0;
        void Fire() { out->push_back(id); }
        static void reflect(eng::Reflect<Tagged>& r) { r.method("Fire", &Tagged::Fire); }
    };
    engine->classes().add<Tagged>("Tagged");
    auto& go = engine->scene().createObject("Many");
    for (int i = 0; i < 10000; ++i) {
        auto& t = go.addComponent<Tagged>();
        t.out = &order;
        t.id = i;
        // 7919 and 10000 share no factor, so the delays are all different and shuffled: id 1 waits
        // 7.919 s, id 2 waits 5.838 s and must run first.
        t.invoke("Fire", static_cast<float>((i * 7919) % 10000) / 1000.0f);
    }
    // 11 s, past the longest delay of 9.999 s. About a hundred calls fall due per frame, so order
    // within a frame counts too.
    frames(110);
    ASSERT_EQ(order.size(), 10000u);
    for (size_t i = 1; i < order.size(); ++i)
        ASSERT_LE((order[i - 1] * 7919) % 10000, (order[i] * 7919) % 10000);
}

}  // namespace
