// The player's bindings and the controller's rumble in the real level scene: a key rebound on the
// settings panel drives at once, is saved and read again at the next start, and a key held by
// another action is refused on screen; a landing, a crate and a boost reach the rumble output.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/rumble.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/button.h"
#include "engine/vehicle/vehicle_controls.h"
#include "game/driving/key_bindings_panel.h"
#include "game/flow/saved_keys.h"
#include "tests/game/level/level_fixture.h"
#include "tests/game/level/temp_dir.h"

namespace gametest {
namespace {

// Drives the settings panel and the car through simulated input, then checks three places for each
// result: the text on screen, the live bindings or recorded rumble pulses, and the saved
// preferences. The binding tests that concern a restart build one engine on a temporary directory,
// end it and build a second on the same directory, so only what was stored can carry over. The
// rumble tests swap in a recording output and clear its list before each event, so the pulses
// found belong to that event.
constexpr std::string_view kKeys = "Canvas/SettingsPanel/Card/KeyBindings";

class Bindings : public LevelFixture {
protected:
    // Walks the same path as a player: pause, settings, then keys. Each click needs the panel
    // opened by the one before, so the order is fixed.
    void openKeys() {
        loadLevel(0);
        frames(2);
        act("tap Escape");
        act("click Canvas/PausePanel/Card/Settings");
        act("click Canvas/SettingsPanel/Card/Keys");
        ASSERT_TRUE(shown(kKeys));
    }
    std::string message() { return object(std::string(kKeys) + "/Message").getComponent<eng::Text>()->text; }
    // Returns the button's whole label, which holds the action's name, its keyboard keys and its
    // pad key, so one comparison covers them all.
    std::string row(const char* action) {
        return object(std::string(kKeys) + "/Row" + action).getComponent<eng::Button>()->label;
    }
};

TEST_F(Bindings, ARebindingIsSavedReadAtTheNextStartAndRefusedOnConflict) {
    TempDir dir;
    // The engine is made on the directory before the level loads, so that this run saves where the
    // second one will read.
    makeEngine(dir.path().string());
    openKeys();
    EXPECT_EQ(row("Handbrake"), "Handbrake:  Space  /  PadX");
    act("click " + std::string(kKeys) + "/RowHandbrake");
    act("tap Q");
    EXPECT_EQ(message(), "Handbrake is now Q");
    EXPECT_EQ(row("Handbrake"), "Handbrake:  Q  /  PadX");
    // Only the keyboard key is replaced; the pad key stays in the saved entry.
    EXPECT_NE(prefs().getString(game::kKeyBindings).find("Handbrake=Q,PadX"), std::string::npos);

    act("click " + std::string(kKeys) + "/RowBoost");
    act("tap Q");
    EXPECT_EQ(message(), "Q is already bound to Handbrake");
    EXPECT_EQ(row("Boost"), "Boost:  Shift  /  PadRB") << "refused: Boost keeps its key";
    // After a refusal the row still waits for a key, so Escape is taken as the cancel of that wait
    // and not as a way out of the settings.
    act("tap Escape");
    EXPECT_EQ(message(), "Unchanged");
    EXPECT_TRUE(shown("Canvas/SettingsPanel")) << "the cancel does not leave the panel";

    // The next start reads the store: Q holds the handbrake, Space no longer does.
    endEngine();
    makeEngine(dir.path().string());
    loadLevel(0);
    frames(2);
    EXPECT_TRUE(engine().input().bindings().bound(eng::Action::Handbrake, eng::Key::Q));
    act("press Space");
    EXPECT_FALSE(eng::VehicleControls::in(engine()).read().handbrake);
    // Space is let go first, so that the handbrake read next can come from Q alone.
    act("release Space");
    act("press Q");
    EXPECT_TRUE(eng::VehicleControls::in(engine()).read().handbrake);
}

// Damage is judged entry by entry: in the first case Throttle has no key and Boost has three where
// two are allowed, yet Handbrake=Q between them still counts. A value of the wrong type loses the
// whole line and gives a single warning.
TEST_F(Bindings, ADamagedSavedEntryKeepsItsDefaultsWithOneWarningNamingTheAction) {
    const struct {
        const char* name;
        std::function<void(eng::PrefsStore&)> save;
        std::vector<const char*> warnings;  // in the order logged
    } cases[] = {
        {"a line with damaged entries",
         [](eng::PrefsStore& p) { p.setString(game::kKeyBindings, "Throttle=;Handbrake=Q;Boost=Shift,E,I"); },
         {"saved key bindings: Throttle: the entry \"Throttle=\" has no key; it keeps its default keys",
          "saved key bindings: Boost: the entry \"Boost=Shift,E,I\" holds more than 2 keys; it keeps its default keys"}},
        {"an int in place of the line", [](eng::PrefsStore& p) { p.setInt(game::kKeyBindings, 7); },
         {"saved key bindings: the store holds an int under \"KeyBindings\", not a line of bindings; every action keeps "
          "its default keys"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // This first engine serves only to plant the bad value in the store; the bindings under
        // test are those the second engine reads as it starts.
        makeEngine(dir.path().string());
        c.save(prefs());
        endEngine();
        makeEngine(dir.path().string());
        const auto& map = engine().input().bindings();
        for (const eng::Action a : {eng::Action::Throttle, eng::Action::Boost})
            EXPECT_EQ(map.binding(a), eng::ActionMap::defaults().binding(a)) << eng::actionName(a);
        const auto lines = engine().log().lines();
        std::vector<std::string> said;
        for (const auto& l : lines)
            if (l.find("saved key bindings") != std::string::npos) said.push_back(l);
        // An assert, because the loop below indexes the expected warnings by the lines found.
        ASSERT_EQ(said.size(), c.warnings.size());
        for (size_t i = 0; i < said.size(); ++i) EXPECT_EQ(said[i], std::string("warning: ") + c.warnings[i]);
        // The count of two warnings marks the case whose line holds Handbrake=Q. In the int case Q
        // must stay unbound.
        EXPECT_EQ(map.bound(eng::Action::Handbrake, eng::Key::Q), c.warnings.size() == 2) << "a good entry beside them is taken";
        endEngine();
    }
}

TEST_F(Bindings, ResetPutsEveryDefaultBack) {
    openKeys();
    act("click " + std::string(kKeys) + "/RowThrottle");
    act("tap I");
    ASSERT_TRUE(engine().input().bindings().bound(eng::Action::Throttle, eng::Key::I));
    act("click " + std::string(kKeys) + "/Reset");
    EXPECT_EQ(engine().input().bindings(), eng::ActionMap::defaults());
    // The stored line is parsed before the comparison, so the check depends on its meaning and not
    // on how it is written.
    EXPECT_EQ(eng::ActionMap::parse(prefs().getString(game::kKeyBindings)), eng::ActionMap::defaults());
    EXPECT_EQ(row("Throttle"), "Throttle:  Up, W  /  PadUp");
}

class Rumbling : public LevelFixture {
protected:
    // The recorder is connected once the level is loaded, since Rumble is looked up in the running
    // engine.
    void start() {
        loadLevel(3);  // the first level with crates, its opening straight along +z
        eng::Rumble::in(engine()).setOutput(&pad);
        frames(5);
        pad.pulses.clear();  // the car settling on its springs at the start
    }
    eng::RecordingRumble pad;
};

// Three events run in one level, each after a clear: a drop from a height, a crate and a boost.
TEST_F(Rumbling, ALandingACrateAndABoostBuzzTheController) {
    start();
    teleport({0.0f, 8.0f, 20.0f});
    ASSERT_TRUE(runUntil([&] { return !pad.pulses.empty(); }, 150)) << "no rumble on the landing";
    EXPECT_GT(pad.pulses.front().low, 0.3f);
    EXPECT_GT(pad.pulses.front().seconds, 0.1f);
    // Gives the car a second to come to rest, so that late pulses from the landing are not taken
    // for the crate's.
    runGame(1.0);
    pad.pulses.clear();
    teleport(object("SunsetLoopData/Crate1").transform().position());
    frames(1);
    ASSERT_FALSE(pad.pulses.empty()) << "no rumble on the crate";
    pad.pulses.clear();
    act("press Shift");
    act("press Up");
    runGame(0.5);
    // The boost's buzz arrives as repeated short pulses, so several must be counted within the
    // half second; one alone would be a single knock.
    EXPECT_GE(pad.pulses.size(), 3u) << "a steady buzz while boosting";
}

TEST_F(Rumbling, TheSettingsToggleSwitchesItOffAndIsSaved) {
    start();
    act("tap Escape");
    act("click Canvas/PausePanel/Card/Settings");
    auto& toggle = *object("Canvas/SettingsPanel/Card/Rumble").getComponent<eng::Toggle>();
    EXPECT_TRUE(toggle.isOn());
    act("click Canvas/SettingsPanel/Card/Rumble");
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(prefs().getString(game::kRumble), "OFF");
    act("click Canvas/SettingsPanel/Card/Close");
    // The game has to be running again, or the drop below would cause no landing and the empty
    // list would prove nothing.
    act("click Canvas/PausePanel/Card/Resume");
    // The same drop that must buzz in the test above, so silence here comes from the toggle.
    teleport({0.0f, 8.0f, 20.0f});
    runGame(3.0);
    EXPECT_TRUE(pad.pulses.empty());
}

}  // namespace
}  // namespace gametest
