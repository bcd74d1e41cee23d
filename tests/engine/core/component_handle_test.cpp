/*
 * Checks that a component handle goes dead with its component even when a new component is built
 * at the very same address. A component class with one fixed block of storage forces that reuse,
 * and the fixture destroys an object, runs a frame so that it is really deleted, then builds the
 * next. The tests compare handles with plain address checks, repeat the reuse several times, and
 * check that draw interpolation does not carry a pose over from the old component.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/draw_interpolation.h"
#include "test_components.h"

namespace {

// Every instance is built in the same storage, so a component made after one is deleted lands at
// its address: the case a check by address cannot tell from the old one still living.
class SameAddress : public eng::Component {
public:
    // There is one block for the whole class, so at most one instance may live at a time. Building
    // a second before the first is deleted would write over a living object.
    static void* operator new(std::size_t size) {
        if (size > sizeof(storage)) throw std::bad_alloc();
        return storage;
    }
    // The storage is static, so there is nothing to give back. The destructor still runs before
    // this is called.
    static void operator delete(void*) {}

private:
    alignas(std::max_align_t) static inline unsigned char storage[1024];
};

class ComponentHandles : public ::testing::Test {
protected:
    std::unique_ptr<eng::Engine> engine = coretest::makeEngine();

    // Destroys `c`'s object, lets the frame delete it, and makes a new one on a new object.
    SameAddress& replace(SameAddress& c, const char* name) {
        // The order matters: destroy only marks the object, and the frame's end deletes it.
        // Creating the new component before runFrame would construct it on top of the old one.
        engine->scene().destroy(c.gameObject());
        engine->runFrame(0.02f);
        return engine->scene().createObject(name).addComponent<SameAddress>();
    }
};

TEST_F(ComponentHandles, AHandleReadsDeadOnceDestroyedEvenWhenANewComponentTakesTheAddress) {
    SameAddress& first = engine->scene().createObject("First").addComponent<SameAddress>();
    const eng::ComponentHandle<SameAddress> kept(&first);
    engine->runFrame(0.02f);
    EXPECT_EQ(engine->live(kept), &first);

    engine->scene().destroy(first.gameObject());
    engine->runFrame(0.02f);
    EXPECT_EQ(engine->live(kept), nullptr);

    SameAddress& second = engine->scene().createObject("Second").addComponent<SameAddress>();
    // Without this check the test could pass for the wrong reason, with the two components at
    // different addresses. From here on `first` serves as an address alone and its object is not
    // read.
    ASSERT_EQ(static_cast<void*>(&second), static_cast<void*>(&first)) << "the fixture must reuse the address";
    EXPECT_TRUE(engine->isLive(&second)) << "an address alone says the old component lives";
    EXPECT_EQ(engine->live(kept), nullptr);
    EXPECT_EQ(engine->live(eng::ComponentHandle<SameAddress>(&second)), &second);
    EXPECT_EQ(engine->live(eng::ComponentHandle<SameAddress>()), nullptr);
}

TEST_F(ComponentHandles, EveryReuseOfASlotMakesTheEarlierHandlesDead) {
    SameAddress* c = &engine->scene().createObject("C0").addComponent<SameAddress>();
    std::vector<eng::ComponentHandle<SameAddress>> earlier;
    for (int i = 1; i <= 5; ++i) {
        // The handle is taken while its component still lives, then the component is replaced. The
        // inner loop rechecks the whole list, so a handle from round 1 must still be dead after
        // the fifth reuse, not just after the next one.
        earlier.emplace_back(c);
        c = &replace(*c, ("C" + std::to_string(i)).c_str());
        for (const auto& h : earlier) EXPECT_EQ(engine->live(h), nullptr) << "after replacement " << i;
    }
    EXPECT_EQ(engine->live(eng::ComponentHandle<SameAddress>(c)), c);
}

TEST_F(ComponentHandles, ABodyBuiltWhereADestroyedOneWasIsNotBlendedFromTheOldPose) {
    auto& drawn = engine->provide(std::make_unique<eng::DrawInterpolation>(*engine));
    SameAddress& old = engine->scene().createObject("Old").addComponent<SameAddress>();
    old.transform().setPosition({1, 0, 0});
    // Two recorded steps give the old body a history to blend from, ending at x = 1.
    drawn.record(old, {.position = {0, 0, 0}}, false, 1);
    drawn.record(old, {.position = {1, 0, 0}}, false, 2);

    SameAddress& fresh = replace(old, "Fresh");
    ASSERT_EQ(static_cast<void*>(&fresh), static_cast<void*>(&old));
    fresh.transform().setPosition({5, 0, 0});
    drawn.record(fresh, {.position = {5, 0, 0}}, false, 3);
    // Half a step is where a leftover pose would show: blending from the old x = 1 to the new x =
    // 5 would draw 3. The fresh body has a single pose of its own, so it must be drawn at exactly
    // 5.
    engine->time().fixedAccumulator = eng::Time::kFixedDeltaTime / 2;  // half a step past it
    EXPECT_EQ(drawn.drawnPose(fresh.gameObject()).position, eng::vec3(5, 0, 0));
}

}  // namespace
