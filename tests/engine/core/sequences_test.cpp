/*
 * Runs coroutine sequences on real engine frames and checks when each kind of wait ends and what
 * stops a sequence early. startSequence runs the coroutine up to its first co_await, and from
 * there the tests move it on with runFrame. The components leave a trace in a log or a list, which
 * the tests read between frames, while engine->sequences().size() tells whether a sequence is
 * still held.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "test_components.h"

namespace {

struct Stepper : eng::Component {
    std::vector<std::string> log;
    eng::Sequence Waits() {
        log.push_back("begin");
        co_await eng::NextFrame{};
        log.push_back("next frame");
        co_await eng::WaitForSeconds{1.0f};
        log.push_back("after 1 game s");
        co_await eng::WaitForSecondsRealtime{1.0f};
        log.push_back("after 1 real s");
    }
    eng::Sequence Throws() {
        co_await eng::NextFrame{};
        throw eng::ContentError("no EndingPosition marker");
    }
};

struct SequencesTest : ::testing::Test {
    // Must stay above s, whose initialiser already uses the engine.
    std::unique_ptr<eng::Engine> engine = coretest::makeEngine();
    Stepper& s = engine->scene().createObject("S").addComponent<Stepper>();
};

TEST_F(SequencesTest, WaitsForFramesGameTimeAndRealTime) {
    s.startSequence(s.Waits());
    EXPECT_EQ(s.log, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
    engine->runFrame(0.1f);
    EXPECT_EQ(s.log.size(), 2u);
    engine->time().timeScale = 0.0f;
    // These frames add up to 2 s, twice the wait, so a wait that counted real time would have
    // ended here.
    for (int i = 0; i < 20; ++i) engine->runFrame(0.1f);
    EXPECT_EQ(s.log.size(), 2u);  // game time is frozen
    engine->time().timeScale = 1.0f;
    for (int i = 0; i < 10; ++i) engine->runFrame(0.1f);
    EXPECT_EQ(s.log.back(), "after 1 game s");
    engine->time().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i) engine->runFrame(0.1f);  // real time still runs
    EXPECT_EQ(s.log.back(), "after 1 real s");
    EXPECT_EQ(engine->sequences().size(), 0u);
}

TEST_F(SequencesTest, EndWhenTheObjectIsHiddenAndLogErrors) {
    s.startSequence(s.Waits());
    s.gameObject().setActive(false);
    EXPECT_EQ(engine->sequences().size(), 0u);
    s.gameObject().setActive(true);
    s.startSequence(s.Throws());
    // The throw happens inside this call, when the coroutine resumes; it ends up in the log and
    // does not reach the test.
    engine->runFrame(0.1f);
    EXPECT_TRUE(engine->log().contains("Stepper sequence"));
    EXPECT_TRUE(engine->log().contains("no EndingPosition marker"));
    // Also shows that reactivating the object did not bring back Waits, which would still be in
    // its 1 s wait after a single frame.
    EXPECT_EQ(engine->sequences().size(), 0u);
}

TEST_F(SequencesTest, AwaitsAnAsynchronousLoadWithRisingProgress) {
    ASSERT_TRUE(engine->scenes().loadNow(0));
    struct Loader : eng::Component {
        // Points to a vector of the test, so the values can be read after the scene has changed.
        std::vector<float>* seen = nullptr;
        eng::Sequence Load() {
            auto op = engine().scenes().loadSceneAsync(1);
            while (!op->isDone()) {
                seen->push_back(op->progress());
                co_await eng::NextFrame{};
            }
        }
    };
    std::vector<float> seen;
    auto& loader = engine->scene().createObject("Loader").addComponent<Loader>();
    loader.seen = &seen;
    loader.startSequence(loader.Load());
    // Bounded at 10 frames, so a load that never finishes fails the next check instead of hanging.
    for (int i = 0; i < 10 && engine->scenes().activeSceneIndex() != 1; ++i) engine->runFrame(0.1f);
    EXPECT_EQ(engine->scenes().activeSceneIndex(), 1);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.back(), 0.9f);
    EXPECT_NE(engine->scene().find("Second"), nullptr);
}

}  // namespace
