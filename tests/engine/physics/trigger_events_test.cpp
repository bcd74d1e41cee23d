// Trigger volumes: event sequences, hiding, overlapping volumes, time scale 0, who is detected.
#include <algorithm>
#include <sstream>

#include "tests/engine/physics/physics_fixture.h"

namespace eng::test {
namespace {

// Sends bodies through trigger volumes and checks the text lines that recorders on both objects
// write to one shared list. eventsOf() turns those lines into Event values for one object, and
// expectOnePass() checks that they form a single unbroken pass. Tests that hide, destroy or freeze
// something step into the overlap first, note the list's length, and then compare it after more
// steps. The distances rest on 0.02 s per physics step, so a ball at 5 m/s moves 0.1 m in each.
struct Event {
    std::string kind, other;
    long long step;
};

// The events received by `object`, in order.
std::vector<Event> eventsOf(const std::vector<std::string>& all, const std::string& object) {
    std::vector<Event> out;
    for (const auto& line : all) {
        // A line holds four words split by blanks: receiver, kind, other object, step. An object
        // name with a space in it would shift the later words, so the tests use single-word names.
        std::istringstream in(line);
        std::string who, kind, other, at;
        in >> who >> kind >> other >> at;
        // The step word carries one leading character before its digits, which substr(1) drops;
        // stoll throws if no number follows.
        if (who == object) out.push_back({kind, other, std::stoll(at.substr(1))});
    }
    return out;
}

// Enter once, a stay in every later step of the overlap, exit once; nothing before or after.
void expectOnePass(const std::vector<Event>& ev, const std::string& other) {
    // Enter, one stay and exit are the shortest full pass. Stopping here also keeps front(),
    // back() and ev[size - 2] valid below, but it leaves only this helper; the calling test goes
    // on.
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ(ev.front().kind, "enter");
    EXPECT_EQ(ev.back().kind, "exit");
    for (size_t i = 1; i + 1 < ev.size(); ++i) {
        EXPECT_EQ(ev[i].kind, "stay");
        EXPECT_EQ(ev[i].step, ev[i - 1].step + 1) << "one stay per step";
    }
    // The loop ends before the last event, so the exit's step is checked here. Enter at 15, stays
    // at 16 to 44 and exit at 45 would pass; an exit at 46 would not.
    EXPECT_EQ(ev.back().step, ev[ev.size() - 2].step + 1);
    for (const auto& e : ev) EXPECT_EQ(e.other, other);
}

class TriggerEventsTest : public PhysicsTest {};

TEST_F(TriggerEventsTest, BodyPassingThroughGetsEnterStaysExitOnBothObjects) {
    volume("Gate", {0, 0, 0}, {2, 2, 2});
    ball("Ball", {-3, 0, 0}, {5, 0, 0});
    // The ball's centre is in contact from x = -1.5 to 1.5, about steps 15 to 45, so 60 steps
    // cover the whole pass with room on both sides.
    step(60);
    const auto gate = eventsOf(events, "Gate");
    const auto ball = eventsOf(events, "Ball");
    expectOnePass(gate, "Ball");
    expectOnePass(ball, "Gate");
    ASSERT_EQ(gate.size(), ball.size());
    for (size_t i = 0; i < gate.size(); ++i) EXPECT_EQ(gate[i].step, ball[i].step);
    // 0.1 m per step through 2 m of box plus 1 m of ball: about 30 steps of overlap.
    EXPECT_NEAR(static_cast<double>(gate.size()), 30.0, 2.0);
}

TEST_F(TriggerEventsTest, HiddenVolumeReportsNothingMoreAndReentersWhenShown) {
    GameObject& gate = volume("Gate", {0, 0, 0}, {4, 2, 2});
    // With a radius of 0.5 the ball reaches x = -1.9, just inside the box's face at -2, so it
    // overlaps from the start. At 0.02 m per step it stays inside for the whole test.
    ball("Ball", {-2.4f, 0, 0}, {1, 0, 0});
    step(10);
    ASSERT_EQ(count("enter"), 2);
    gate.setActive(false);
    const size_t before = events.size();
    step(20);
    EXPECT_EQ(events.size(), before) << "no stay and no exit once hidden";
    // The last argument asks for triggers too, so a miss shows that the hidden volume is gone from
    // ray queries as well. The ball, near x = -1.8 by now, is not in the ray's way.
    EXPECT_EQ(world.raycast({0, 5, 0}, {0, -1, 0}, 10, true), std::nullopt);
    gate.setActive(true);
    step(2);
    // The list is never cleared: one enter from before the hiding, one from after it.
    EXPECT_EQ(count("Gate enter Ball"), 2);
    EXPECT_EQ(count("Ball enter Gate"), 2);
}

TEST_F(TriggerEventsTest, HiddenParentHidesTheVolume) {
    GameObject& group = object("Group", {0, 0, 0});
    GameObject& gate = object("Gate", {0, 0, 0}, &group);
    box(gate, {2, 2, 2}, true);
    record(gate);
    // Only the parent is switched off; the gate's own flag is untouched. The ball then flies the
    // same path that gives a full pass in the first test.
    group.setActive(false);
    ball("Ball", {-3, 0, 0}, {5, 0, 0});
    step(60);
    EXPECT_TRUE(events.empty());
}

TEST_F(TriggerEventsTest, HiddenBodyLeavesSilentlyAndComesBackAtRest) {
    volume("Gate", {0, 0, 0}, {4, 2, 2});
    Rigidbody& rb = ball("Ball", {-2.4f, 0, 0}, {1, 0, 0});
    step(10);
    rb.gameObject().setActive(false);
    const size_t before = events.size();
    step(10);
    EXPECT_EQ(events.size(), before);
    // Taken while the ball is hidden. Five steps after it is shown, it must still be exactly here,
    // because its earlier 1 m/s is not restored.
    const vec3 at = rb.transform().position();
    rb.gameObject().setActive(true);
    step(5);
    EXPECT_EQ(rb.velocity(), vec3(0.0f));
    EXPECT_EQ(rb.transform().position(), at);
    EXPECT_EQ(count("Gate enter Ball"), 2);
    // Counts exits over the whole run, so neither the hiding nor the return may produce one.
    EXPECT_EQ(count("exit"), 0);
}

TEST_F(TriggerEventsTest, TwoOverlappingVolumesEachReportTheirOwnPass) {
    volume("A", {0, 0, 0}, {2, 2, 2});
    volume("B", {1.5f, 0, 0}, {2, 2, 2});
    ball("Ball", {-3, 0, 0}, {5, 0, 0});
    // A spans x from -1 to 1 and B from 0.5 to 2.5. With the ball's radius, contact lasts from
    // about step 15 to 45 for A and from 30 to 60 for B, so the two passes share some 15 steps.
    step(80);
    expectOnePass(eventsOf(events, "A"), "Ball");
    expectOnePass(eventsOf(events, "B"), "Ball");
    // In the step the ball leaves A while still in B, B's stay comes before A's exit.
    const auto ballEvents = eventsOf(events, "Ball");
    const auto exitA = std::find_if(ballEvents.begin(), ballEvents.end(), [](const Event& e) { return e.kind == "exit" && e.other == "A"; });
    ASSERT_NE(exitA, ballEvents.end());
    const auto stayB = std::find_if(ballEvents.begin(), ballEvents.end(),
                                    [&](const Event& e) { return e.kind == "stay" && e.other == "B" && e.step == exitA->step; });
    ASSERT_NE(stayB, ballEvents.end());
    // Both events carry the same step number, so their order can only be read from their positions
    // in the list.
    EXPECT_LT(stayB - ballEvents.begin(), exitA - ballEvents.begin());
}

// Hides the volume it enters, as a coin collector does.
class Collector : public Component {
public:
    // Switches the volume off in the middle of event delivery, while the volume's own enter may
    // still be waiting.
    void OnTriggerEnter(Collider& c) override { c.gameObject().setActive(false); }
};

TEST_F(TriggerEventsTest, VolumeHiddenByTheVisitorsEnterReportsNothingElse) {
    volume("Coin", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rb = ball("Ball", {-2, 0, 0}, {5, 0, 0});
    rb.gameObject().addComponent<Collector>();
    step(40);
    // One event and not two: the ball's enter is delivered first, and by the time the coin's turn
    // comes it is hidden. 40 steps would also have covered the stays and the exit, since contact
    // would end near step 30.
    ASSERT_EQ(events.size(), 1u);
    // rfind with position 0 is a starts-with test; it leaves the step number at the end of the
    // line open.
    EXPECT_EQ(events.front().rfind("Ball enter Coin", 0), 0u);
}

TEST_F(TriggerEventsTest, DestroyedBodyEndsItsOverlapsSilently) {
    volume("Gate", {0, 0, 0}, {4, 2, 2});
    Rigidbody& rb = ball("Ball", {-2.4f, 0, 0}, {1, 0, 0});
    step(10);
    engine.scene().destroy(rb.gameObject());
    const size_t before = events.size();
    step(20);
    EXPECT_EQ(events.size(), before);
    EXPECT_EQ(engine.scene().find("Ball"), nullptr);
    // The gate is the one member left, so the destroyed body has left the physics world as well as
    // the scene.
    EXPECT_EQ(world.memberCount(), 1u);
}

class Thrower : public Component {
public:
    void OnTriggerEnter(Collider&) override { throw ContentError("no tagged object"); }
};

TEST_F(TriggerEventsTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    volume("Gate", {0, 0, 0}, {2, 2, 2});
    Rigidbody& rb = ball("Ball", {-2, 0, 0}, {5, 0, 0});
    rb.gameObject().addComponent<Thrower>();
    // Contact starts near step 5 and would last until about step 35. The run ends inside the
    // overlap, so the callback throws once.
    step(20);
    // The log must name the object as well as the callback and the message, so that a failing
    // script can be found.
    EXPECT_EQ(engine.log().count(LogLevel::Error, "Ball"), 1);
    EXPECT_EQ(engine.log().count(LogLevel::Error, "OnTriggerEnter: no tagged object"), 1);
    // The recorder on the same ball and the one on the gate both still get their enter, so the
    // exception stops only the callback that threw it.
    EXPECT_EQ(count("Ball enter Gate"), 1);
    EXPECT_EQ(count("Gate enter Ball"), 1);
}

TEST_F(TriggerEventsTest, TimeScaleZeroFreezesBodiesAndTriggers) {
    volume("Gate", {0, 0, 0}, {4, 2, 2});
    Rigidbody& rb = ball("Ball", {-2.4f, 0, 0}, {1, 0, 0});
    step(10);
    const size_t before = events.size();
    const long long steps = world.steps();
    const vec3 at = rb.transform().position();
    engine.time().timeScale = 0.0f;
    step(30);
    EXPECT_EQ(world.steps(), steps);
    EXPECT_EQ(events.size(), before);
    EXPECT_EQ(rb.transform().position(), at);
    engine.time().timeScale = 1.0f;
    step(1);
    // One event per side for one step: the frozen time is not caught up afterwards. The overlap
    // was remembered, so it goes on with stays.
    EXPECT_EQ(events.size(), before + 2) << "a stay on each side";
    EXPECT_GT(rb.transform().position().x, at.x);
}

// Moves its object along x by 5 m/s in each physics step.
class Slider : public Component {
public:
    void FixedUpdate() override { transform().translate({0.1f, 0, 0}); }
};

TEST_F(TriggerEventsTest, VolumeOnAMovingKinematicBodyMovesWithIt) {
    GameObject& hurdle = object("Hurdle", {-4, 0, 0});
    // Zone has no Rigidbody of its own. Slider moves only Hurdle, and the volume follows as its
    // child.
    hurdle.addComponent<Rigidbody>().setKinematic(true);
    hurdle.addComponent<Slider>();
    GameObject& zone = object("Zone", {-4, 0, 0}, &hurdle);
    box(zone, {2, 2, 2}, true);
    record(zone);
    // The ball stands still, so the overlap comes and goes through the volume's motion alone. 2 m
    // of box plus 1 m of ball at 0.1 m per step is about 30 steps of contact.
    ball("Ball", {0, 0, 0}, {0, 0, 0});
    step(100);
    expectOnePass(eventsOf(events, "Zone"), "Ball");
    expectOnePass(eventsOf(events, "Ball"), "Zone");
}

TEST_F(TriggerEventsTest, VolumesSeeMovingBodiesOnly) {
    volume("Gate", {0, 0, 0}, {4, 4, 4});
    staticBox("Wall", {0, 0, 0}, {1, 1, 1});
    GameObject& platform = staticBox("Platform", {0, 1, 0}, {1, 1, 1});
    platform.addComponent<Rigidbody>().setKinematic(true);
    GameObject& frozen = staticBox("FrozenCar", {0, -1, 0}, {1, 1, 1});
    auto& car = frozen.addComponent<Rigidbody>();
    car.setKinematic(true);
    // Wall, platform and car all lie within the gate from the first step, so position does not
    // explain who is reported. Platform and car are both kinematic; the chassis flag is what sets
    // the car apart.
    car.setChassis(true);
    step(5);
    EXPECT_EQ(count("Wall"), 0);
    EXPECT_EQ(count("Platform"), 0);
    EXPECT_EQ(count("Gate enter FrozenCar"), 1) << "a vehicle stays seen while frozen";
}

TEST_F(TriggerEventsTest, RaysPassThroughVolumesUnlessAsked) {
    staticBox("Floor", {0, -1, 0}, {10, 1, 10});
    volume("Coin", {0, 1, 0}, {2, 2, 2});
    const auto solid = world.raycast({0, 5, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->collider->gameObject().name(), "Floor");
    // The floor is 1 thick around y = -1, so its top is at -0.5, which is 5.5 below the ray's
    // start at 5. The coin's top at y = 2 would have been met after 3.
    EXPECT_NEAR(solid->distance, 5.5f, 1e-3f);
    EXPECT_NEAR(solid->normal.y, 1.0f, 1e-4f);
    const auto any = world.raycast({0, 5, 0}, {0, -1, 0}, 20, true);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->collider->gameObject().name(), "Coin");
}

}  // namespace
}  // namespace eng::test
