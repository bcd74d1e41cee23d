/*
 * Checks the order in which an engine frame runs its phases and component callbacks, and how
 * hiding, destroying, errors, time scale and reparenting affect them. Recorder components write
 * their callbacks into a shared journal, which the tests clear and compare after running frames by
 * hand. Clearing it at the right moment matters, since creating a component already writes
 * entries. The later tests look at object lookup and at transforms instead of the journal.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "test_components.h"

using coretest::Recorder;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    // Recorder reaches the journal through one static pointer, so it must be aimed at this test's
    // own vector before any component is made, and reset before that vector is destroyed.
    void SetUp() override { Recorder::journal = &journal; }
    void TearDown() override { Recorder::journal = nullptr; }
    std::vector<std::string> journal;
    std::unique_ptr<eng::Engine> engine = coretest::makeEngine();
};

TEST_F(Lifecycle, FrameRunsPhasesAndCallbacksInTheWrittenOrder) {
    std::vector<eng::FramePhase> phases;
    // The observer is set before the frame runs and writes to a local vector by reference, so no
    // frame may run after that vector is gone.
    engine->setPhaseObserver([&](eng::FramePhase p) { phases.push_back(p); });
    auto& go = engine->scene().createObject("A");
    go.addComponent<Recorder>().label = "a";
    EXPECT_EQ(journal, (std::vector<std::string>{"rec.Awake", "rec.OnEnable"}));  // label set after Awake
    journal.clear();
    // One frame of 0.02 s is exactly one physics step, which is why FixedUpdate appears once.
    engine->runFrame(0.02f);
    using P = eng::FramePhase;
    EXPECT_EQ(phases, (std::vector<P>{P::Input, P::Start, P::Physics, P::Update, P::Deferred, P::Late, P::EndFrame, P::Render}));
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, HiddenObjectRunsNothingAndStartsWhenFirstShown) {
    auto& parent = engine->scene().createObject("Panel");
    auto& child = engine->scene().createObject("Button", &parent);
    // The parent is hidden before the component is added, so the child is inactive through its
    // parent from the start. Whatever adding it writes is cleared below, so the later entries come
    // from showing it.
    parent.setActive(false);
    child.addComponent<Recorder>();
    EXPECT_FALSE(child.activeInHierarchy());
    journal.clear();
    engine->runFrame(0.02f);
    engine->runFrame(0.02f);
    EXPECT_TRUE(journal.empty());
    parent.setActive(true);
    // Showing the parent enables the child at once, but Start waits for the next frame. Awake does
    // not appear here, so it is not put off until the first show.
    EXPECT_EQ(journal, (std::vector<std::string>{"rec.OnEnable"}));
    engine->runFrame(0.02f);
    EXPECT_EQ(journal[1], "rec.Start");
    parent.setActive(false);
    EXPECT_EQ(journal.back(), "rec.OnDisable");
}

TEST_F(Lifecycle, DestroyHidesAtOnceAndDeletesAtFrameEnd) {
    auto& go = engine->scene().createObject("Doomed");
    go.addComponent<Recorder>();
    engine->runFrame(0.02f);
    journal.clear();
    engine->scene().destroy(go);
    // The object is already disabled and no longer found, though its memory lives until the end of
    // the next frame. Callers may still hold a reference until then, but not after.
    EXPECT_EQ(journal, (std::vector<std::string>{"rec.OnDisable"}));
    EXPECT_EQ(engine->scene().find("Doomed"), nullptr);
    engine->runFrame(0.02f);
    EXPECT_EQ(journal.back(), "rec.OnDestroy");
    EXPECT_TRUE(engine->scene().objects().empty());
}

TEST_F(Lifecycle, ContentErrorInACallbackIsLoggedOnceAndTheFrameGoesOn) {
    struct Broken : eng::Component {
        void Update() override { throw eng::ContentError("index 5 beyond coins of size 3"); }
    };
    auto& bad = engine->scene().createObject("Bad");
    bad.addComponent<Broken>();
    // Created after the broken object, so its reaching LateUpdate shows that the error stopped
    // neither the Update phase nor the ones after it.
    auto& good = engine->scene().createObject("Good");
    good.addComponent<Recorder>().label = "good";
    engine->runFrame(0.02f);
    EXPECT_EQ(engine->log().count(eng::LogLevel::Error, "Bad"), 1);
    EXPECT_TRUE(engine->log().contains("Update: index 5 beyond coins"));
    EXPECT_EQ(journal.back(), "good.LateUpdate");
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
    auto& go = engine->scene().createObject("Steps");
    go.addComponent<Recorder>().label = "s";
    // Sets the scale, runs the frames and returns the number of physics steps taken in them. The
    // journal is cleared on each call, but the time left over in the accumulator carries on from
    // one call to the next.
    auto steps = [&](float scale, int frames) {
        engine->time().timeScale = scale;
        journal.clear();
        for (int i = 0; i < frames; ++i) engine->runFrame(1.0f / 60.0f);
        return std::count(journal.begin(), journal.end(), "s.FixedUpdate");
    };
    // One frame of 1/60 s is shorter than a 0.02 s step, so it leaves time in the accumulator.
    // That slack keeps float rounding from losing a step in the exact counts below: 60 frames give
    // 1 s, or 50 steps, and at scale 1.3 they give 1.3 s, or 65 steps.
    steps(1.0f, 1);
    EXPECT_EQ(steps(1.0f, 60), 50);
    EXPECT_EQ(steps(0.0f, 60), 0);
    EXPECT_EQ(steps(1.3f, 60), 65);
    engine->time().timeScale = 1.0f;
    journal.clear();
    // Uncapped, ten seconds would ask for 500 steps in one frame.
    engine->runFrame(10.0f);  // a stalled frame is capped
    EXPECT_LE(std::count(journal.begin(), journal.end(), "s.FixedUpdate"), eng::Time::kMaxStepsPerFrame);
}

TEST_F(Lifecycle, FindSeesShownObjectsOnly) {
    ASSERT_TRUE(engine->scenes().loadNow(0));
    auto& scene = engine->scene();
    EXPECT_EQ(scene.findGameObjectsWithTag("Coin").size(), 1u);
    EXPECT_NE(scene.find("Finish"), nullptr);
    EXPECT_NE(scene.find("Level/Finish"), nullptr);
    EXPECT_EQ(scene.findWithTag("Nothing"), nullptr);
    // The find calls return null for a missing object, while the require calls throw, for content
    // that must be there.
    EXPECT_THROW(scene.requireWithTag("Nothing"), eng::ContentError);
    EXPECT_EQ(scene.findObjectOfType<Recorder>()->label, "manager");
    // Hiding the first match makes the search go on to the next shown Recorder, which shows that
    // hidden objects are skipped and do not end the search.
    scene.require("Manager").setActive(false);
    EXPECT_EQ(scene.findObjectOfType<Recorder>()->label, "finish");
    EXPECT_NE(scene.findPath("Manager"), nullptr);  // paths reach hidden objects
}

TEST_F(Lifecycle, ReparentingKeepsWorldPlacement) {
    auto& platform = engine->scene().createObject("Platform");
    platform.transform().setLocalPosition({10, 0, 0});
    platform.transform().setLocalRotation(eng::eulerDegrees({0, 90, 0}));
    platform.transform().setLocalScale(eng::vec3(2.0f));
    auto& car = engine->scene().createObject("Car");
    car.transform().setLocalPosition({3, 1, 0});
    // The platform is turned by 90 degrees and scaled by 2, so the car's local values must change
    // for its world placement to stay put. Its local scale, for example, becomes one half, and its
    // world scale stays 1.
    car.setParent(&platform);
    EXPECT_NEAR(glm::distance(car.transform().position(), eng::vec3(3, 1, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(car.transform().lossyScale() - eng::vec3(1.0f)), 0.0f, 1e-4f);
    platform.transform().setLocalPosition({12, 0, 0});  // the platform carries the car
    // Moving the platform by 2 along world x moves the car from 3 to 5, whatever the platform's
    // turn and scale.
    EXPECT_NEAR(glm::distance(car.transform().position(), eng::vec3(5, 1, 0)), 0.0f, 1e-4f);
    car.setParent(nullptr);
    EXPECT_NEAR(glm::distance(car.transform().position(), eng::vec3(5, 1, 0)), 0.0f, 1e-4f);
    car.setParent(&platform);
    EXPECT_THROW(platform.setParent(&car), eng::ContentError);  // no cycles
}

}  // namespace
