// The player's key bindings: actions read through them, a key serves one action only, and the
// saved line survives a round trip and a damaged store.
#include <gtest/gtest.h>

#include "engine/core/action_map.h"
#include "engine/core/input.h"

namespace {

using eng::Action;
using eng::ActionMap;
using eng::Key;

// Rows cover keyboard and controller keys alike, and some share an action: Up and W both give
// Throttle, Space and PadX both give Handbrake. The map is never changed here, so a failure means
// that the defaults themselves moved.
TEST(ActionMap, DefaultsDriveByTheUsualKeysAndPadButtons) {
    const ActionMap map;
    const struct {
        Key key;
        Action action;
    } cases[] = {{Key::Up, Action::Throttle}, {Key::W, Action::Throttle}, {Key::S, Action::Brake}, {Key::A, Action::SteerLeft},
                 {Key::Right, Action::SteerRight}, {Key::Space, Action::Handbrake}, {Key::Shift, Action::Boost},
                 {Key::C, Action::Camera}, {Key::P, Action::Pause}, {Key::R, Action::Retry}, {Key::PadX, Action::Handbrake},
                 {Key::PadStart, Action::Pause}, {Key::PadLB, Action::Retry}};
    for (const auto& c : cases) {
        SCOPED_TRACE(eng::keyName(c.key));
        // The assertion stops the test before the next line would dereference an empty result.
        ASSERT_TRUE(map.actionOf(c.key));
        EXPECT_EQ(*map.actionOf(c.key), c.action);
    }
    EXPECT_FALSE(map.actionOf(Key::Escape)) << "Escape is the back key, never an action";
}

TEST(ActionMap, ABoundKeyIsRefusedNamingItsActionAndReservedKeysAreKept) {
    ActionMap map;
    // Handbrake holds Space by default, so this bind must fail and report the holder both as a
    // value and as text for the player.
    const eng::BindResult taken = map.bind(Action::Boost, Key::Space);
    EXPECT_FALSE(taken.ok);
    ASSERT_TRUE(taken.heldBy);
    EXPECT_EQ(*taken.heldBy, Action::Handbrake);
    EXPECT_EQ(taken.message, "Space is already bound to Handbrake");
    EXPECT_TRUE(map.bound(Action::Boost, Key::Shift)) << "a refusal changes nothing";
    EXPECT_FALSE(map.bind(Action::Pause, Key::Escape).ok);
    EXPECT_FALSE(map.bind(Action::Pause, Key::F11).ok);

    // Keyboard keys and the controller button are replaced separately: Q drives out Space but not
    // PadX, and PadB later leaves Q in place. Giving up Space here is what lets the same Boost
    // bind that was refused above succeed below.
    ASSERT_TRUE(map.bind(Action::Handbrake, Key::Q).ok);
    EXPECT_TRUE(map.bound(Action::Handbrake, Key::Q));
    EXPECT_FALSE(map.bound(Action::Handbrake, Key::Space)) << "the new key replaces the row's keys";
    EXPECT_TRUE(map.bound(Action::Handbrake, Key::PadX)) << "a key leaves the controller button alone";
    ASSERT_TRUE(map.bind(Action::Boost, Key::Space).ok) << "a freed key may be taken";
    ASSERT_TRUE(map.bind(Action::Handbrake, Key::PadB).ok);
    EXPECT_TRUE(map.bound(Action::Handbrake, Key::PadB));
    EXPECT_TRUE(map.bound(Action::Handbrake, Key::Q));
    EXPECT_TRUE(map.bind(Action::Handbrake, Key::Q).ok) << "its own key again is fine";
}

TEST(ActionMap, TheSavedLineRoundTripsAndADamagedOneKeepsDefaults) {
    ActionMap map;
    ASSERT_TRUE(map.bind(Action::Handbrake, Key::Q).ok);
    ASSERT_TRUE(map.bind(Action::Boost, Key::Space).ok);
    ASSERT_TRUE(map.bind(Action::Camera, Key::PadRS).ok);
    // Starting at -1 shows that parse writes the count even when there is nothing wrong. The line
    // under test gives Boost the key that Handbrake has by default, so entries must not be judged
    // against defaults which the same line replaces.
    int faults = -1;
    EXPECT_EQ(ActionMap::parse(map.serialize(), &faults), map);
    EXPECT_EQ(faults, 0);

    const struct {
        const char* name;
        const char* line;
        int faults;
    } cases[] = {
        {"empty", "", 0},
        {"unknown action", "Fly=Q", 1},
        {"unknown key", "Handbrake=Banana", 1},
        {"reserved key", "Pause=Escape", 1},
        {"two actions on one key", "Boost=Q;Handbrake=Q", 1},
        {"no equals sign", "Handbrake", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same counter goes into each row, so parse has to overwrite it. If it added instead,
        // the third row would read 2 where 1 is expected.
        const ActionMap parsed = ActionMap::parse(c.line, &faults);
        EXPECT_EQ(faults, c.faults);
        for (size_t i = 0; i < eng::kActionCount; ++i) {
            const auto a = static_cast<Action>(i);
            const eng::ActionBinding& b = parsed.binding(a);
            // A rejected entry must fall back to a usable binding: after any of these lines each
            // action still has a first keyboard key or a controller button.
            EXPECT_TRUE(b.keys[0] != Key::Unknown || b.pad != Key::Unknown) << eng::actionToken(a) << " left unbound";
        }
    }
    EXPECT_TRUE(ActionMap::parse("Boost=Q;Handbrake=Q").bound(Action::Boost, Key::Q)) << "the first entry keeps the key";
    // S belongs to Brake and W to Throttle by default, so each entry alone would clash. Conflicts
    // have to be judged on the whole line, after both have moved.
    EXPECT_TRUE(ActionMap::parse("Throttle=S;Brake=W").bound(Action::Brake, Key::W)) << "swapped keys are no conflict";
}

TEST(ActionMap, InputReadsActionsThroughTheBindings) {
    eng::Input in;
    // Q goes down before it is bound to anything. The action turns true right after the bind, with
    // no new event, because the bindings are consulted when the action is asked for and not when
    // the key arrives.
    in.queue({eng::InputEvent::Kind::Press, Key::Q, {}});
    in.beginFrame();
    EXPECT_FALSE(in.action(Action::Handbrake));
    ASSERT_TRUE(in.bindings().bind(Action::Handbrake, Key::Q).ok);
    EXPECT_TRUE(in.action(Action::Handbrake));
    EXPECT_TRUE(in.actionDown(Action::Handbrake));
    // A frame with no new events ends the "went down" state but keeps the key held.
    in.beginFrame();
    EXPECT_TRUE(in.action(Action::Handbrake)) << "still held";
    EXPECT_FALSE(in.actionDown(Action::Handbrake)) << "Q went down in the last frame, not this one";
    in.queue({eng::InputEvent::Kind::Press, Key::Return, {}});  // a controller's button comes with its menu key
    in.queue({eng::InputEvent::Kind::Press, Key::PadX, {}});
    in.beginFrame();
    EXPECT_TRUE(in.actionDown(Action::Handbrake)) << "the controller button stays bound";
    // Return was queued ahead of PadX, yet PadX must be reported, so queue order alone does not
    // decide. A rebinding screen that took Return would bind the wrong key.
    ASSERT_TRUE(in.firstKeyDown());
    EXPECT_EQ(*in.firstKeyDown(), Key::PadX);
}

}  // namespace
