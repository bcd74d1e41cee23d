// The player's key bindings: actions read through them, a key serves one action only, and the
// saved line survives a round trip and a damaged store.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/action_map.h"
#include "engine/core/input.h"

namespace {

using eng::Action;
using eng::ActionMap;
using eng::Key;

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
        ASSERT_TRUE(map.actionOf(c.key));
        EXPECT_EQ(*map.actionOf(c.key), c.action);
    }
    EXPECT_FALSE(map.actionOf(Key::Escape)) << "Escape is the back key, never an action";
}

// The steps build on one another: Space is refused to Boost while Handbrake holds it, and granted
// later only because Handbrake has moved to Q in between. Reordering the binds changes what each
// one should return.
TEST(ActionMap, ABoundKeyIsRefusedNamingItsActionAndReservedKeysAreKept) {
    ActionMap map;
    const eng::BindResult taken = map.bind(Action::Boost, Key::Space);
    EXPECT_FALSE(taken.ok);
    ASSERT_TRUE(taken.heldBy);
    EXPECT_EQ(*taken.heldBy, Action::Handbrake);
    EXPECT_EQ(taken.message, "Space is already bound to Handbrake");
    EXPECT_TRUE(map.bound(Action::Boost, Key::Shift)) << "a refusal changes nothing";
    // Escape serves no action by default, so this refusal comes from the key being reserved, not
    // from another action holding it.
    EXPECT_FALSE(map.bind(Action::Pause, Key::Escape).ok);
    EXPECT_FALSE(map.bind(Action::Pause, Key::F11).ok);

    ASSERT_TRUE(map.bind(Action::Handbrake, Key::Q).ok);
    EXPECT_TRUE(map.bound(Action::Handbrake, Key::Q));
    EXPECT_FALSE(map.bound(Action::Handbrake, Key::Space)) << "the new key replaces the row's keys";
    EXPECT_TRUE(map.bound(Action::Handbrake, Key::PadX)) << "a key leaves the controller button alone";
    ASSERT_TRUE(map.bind(Action::Boost, Key::Space).ok) << "a freed key may be taken";
    // A row keeps its controller button apart from its keyboard keys, so PadB goes in without
    // pushing out Q.
    ASSERT_TRUE(map.bind(Action::Handbrake, Key::PadB).ok);
    EXPECT_TRUE(map.bound(Action::Handbrake, Key::PadB));
    EXPECT_TRUE(map.bound(Action::Handbrake, Key::Q));
    EXPECT_TRUE(map.bind(Action::Handbrake, Key::Q).ok) << "its own key again is fine";
}

TEST(ActionMap, TheSavedLineRoundTripsAndADamagedEntryKeepsItsDefaults) {
    ActionMap map;
    ASSERT_TRUE(map.bind(Action::Handbrake, Key::Q).ok);
    ASSERT_TRUE(map.bind(Action::Boost, Key::Space).ok);
    ASSERT_TRUE(map.bind(Action::Camera, Key::PadRS).ok);
    std::vector<eng::BindingFault> faults;
    EXPECT_EQ(ActionMap::parse(map.serialize(), &faults), map);
    EXPECT_TRUE(faults.empty());

    struct Fault {
        std::optional<Action> action;
        const char* problem;
    };
    // Faults are listed in the order parse reports them, because they are compared index by index.
    // In the last case Brake=Down is refused first, as Throttle already took Down; Brake then gets
    // its default keys back, which include Down, so Throttle clashes with them and returns to its
    // defaults too.
    const struct {
        const char* name;
        const char* line;
        std::vector<Fault> faults;
    } cases[] = {
        {"empty", "", {}},
        {"cut after the equals sign", "Handbrake=Q;Throttle=", {{Action::Throttle, "has no key"}}},
        {"a third key", "Throttle=Up,W,I", {{Action::Throttle, "holds more than 2 keys"}}},
        {"a second controller button", "Throttle=Up,PadA,PadB", {{Action::Throttle, "holds more than one controller button"}}},
        {"a trailing comma", "Boost=Q,", {{Action::Boost, "names no key (\"\")"}}},
        {"unknown key", "Handbrake=Banana", {{Action::Handbrake, "names no key (\"Banana\")"}}},
        {"reserved key", "Pause=Escape", {{Action::Pause, "Escape is kept for the menus"}}},
        {"unknown action", "Fly=Q", {{std::nullopt, "names no action (\"Fly\")"}}},
        {"no equals sign", "Handbrake", {{std::nullopt, "is not an action=keys entry"}}},
        {"an action named twice", "Boost=Q;Boost=E", {{Action::Boost, "names the action a second time"}}},
        {"two actions on one key", "Boost=Q;Handbrake=Q", {{Action::Handbrake, "Q is bound to Boost"}}},
        {"the key of another action's default", "Throttle=S", {{Action::Throttle, "S is bound to Brake"}}},
        {"an entry taking all of a default that is put back",
         "Throttle=Down,S,PadDown;Brake=Down",
         {{Action::Brake, "Down is bound to Throttle"}, {Action::Throttle, "Down is bound to Brake"}}},
    };
    const ActionMap defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same vector serves each case, so parse has to drop the faults of the call before; if
        // it appended, the size check below would fail from the third case on.
        const ActionMap parsed = ActionMap::parse(c.line, &faults);
        ASSERT_EQ(faults.size(), c.faults.size());
        for (size_t i = 0; i < faults.size(); ++i) {
            EXPECT_EQ(faults[i].action, c.faults[i].action) << i;
            EXPECT_EQ(faults[i].problem, c.faults[i].problem) << i;
            EXPECT_NE(std::string_view(c.line).find(faults[i].entry), std::string_view::npos) << "the entry as saved";
            if (faults[i].action) {
                // This holds even when an earlier entry for the action was good: after
                // Boost=Q;Boost=E, Boost is back on its defaults, not on Q.
                EXPECT_EQ(parsed.binding(*faults[i].action), defaults.binding(*faults[i].action)) << "keeps its default";
            }
        }
        // Whatever the damage, each action must keep a key or a button, and no key may serve two
        // actions. The cast relies on Action values running from 0 to kActionCount - 1.
        for (size_t i = 0; i < eng::kActionCount; ++i) {
            const auto a = static_cast<Action>(i);
            const eng::ActionBinding& b = parsed.binding(a);
            EXPECT_TRUE(b.keys[0] != Key::Unknown || b.pad != Key::Unknown) << eng::actionToken(a) << " left unbound";
            // actionOf gives one action per key, so a key sitting in two rows would fail for one
            // of them. Unknown marks an empty slot and is skipped.
            for (Key k : {b.keys[0], b.keys[1], b.pad}) {
                if (k != Key::Unknown) {
                    EXPECT_EQ(parsed.actionOf(k), a) << eng::keyName(k) << " serves two actions";
                }
            }
        }
    }
    EXPECT_TRUE(ActionMap::parse("Handbrake=Q;Throttle=").bound(Action::Handbrake, Key::Q)) << "a good entry beside a bad one is taken";
    EXPECT_TRUE(ActionMap::parse("Boost=Q;Handbrake=Q").bound(Action::Boost, Key::Q)) << "the first entry keeps the key";
    // By default W is Throttle's and S is Brake's. Each entry takes a key that the other row holds
    // by default, so clashes have to be judged against the rows as the whole line leaves them, not
    // as each entry is read.
    EXPECT_TRUE(ActionMap::parse("Throttle=S;Brake=W").bound(Action::Brake, Key::W)) << "swapped keys are no conflict";
}

TEST(ActionMap, InputReadsActionsThroughTheBindings) {
    eng::Input in;
    in.queue({eng::InputEvent::Kind::Press, Key::Q, {}});
    in.beginFrame();
    EXPECT_FALSE(in.action(Action::Handbrake));
    ASSERT_TRUE(in.bindings().bind(Action::Handbrake, Key::Q).ok);
    // No frame has begun since the bind, yet the earlier press of Q now counts: actions are looked
    // up when asked for, not when the key arrives.
    EXPECT_TRUE(in.action(Action::Handbrake));
    EXPECT_TRUE(in.actionDown(Action::Handbrake));
    in.beginFrame();
    EXPECT_TRUE(in.action(Action::Handbrake)) << "still held";
    EXPECT_FALSE(in.actionDown(Action::Handbrake)) << "Q went down in the last frame, not this one";
    in.queue({eng::InputEvent::Kind::Press, Key::Return, {}});  // a controller's button comes with its menu key
    in.queue({eng::InputEvent::Kind::Press, Key::PadX, {}});
    in.beginFrame();
    // Q was never released, so the action was already held; a press of another of its keys still
    // counts as going down.
    EXPECT_TRUE(in.actionDown(Action::Handbrake)) << "the controller button stays bound";
    // Return was queued first, but PadX must be the answer, so queue order alone does not decide
    // it.
    ASSERT_TRUE(in.firstKeyDown());
    EXPECT_EQ(*in.firstKeyDown(), Key::PadX);
}

}  // namespace
