/*
 * Plays text scripts through the engine and checks when their input shows up. A script is parsed,
 * handed to the engine before its first frame, and takes effect as runFrame advances; the tests
 * read the input after each frame, or from a component's FixedUpdate inside the physics steps.
 * Each run gets a fresh engine, so frame and step counts begin at one. The remaining tests feed
 * the script and decimal parsers text they must refuse.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/decimal.h"
#include "test_components.h"

namespace {

struct Pad : eng::Component, eng::Clickable {
    int clicks = 0;
    void click() override { ++clicks; }
};

TEST(InputScript, KeysAndClicksArriveAtTheirFrameOrTime) {
    auto engine = coretest::makeEngine();
    auto& pad = engine->scene().createObject("Canvas").addComponent<Pad>();
    // At 0.02 s a frame, 0.49 s falls in frame 25 (0.48 to 0.50), so the tap goes down there and
    // comes up in frame 26. Entries need not stand in order of time: frame 3 is listed after 0.49
    // s.
    engine->setInputScript(eng::InputScript::parse(
        "# drive then pause\n"
        "frame 2 press Up\n"
        "frame 4 release Up\n"
        "time 0.49 tap Escape\n"
        "frame 3 click Canvas\n"
        "frame 5 touch screen\n"
        "frame 30 touch screen\n"));
    std::vector<std::string> seen;
    for (int f = 1; f <= 40; ++f) {
        // Read before runFrame, which may change it, so that the comparison below logs only the
        // switches.
        const bool touching = engine->input().touchActive();
        engine->runFrame(0.02f);
        auto& in = engine->input();
        if (in.touchActive() != touching) seen.push_back(std::string(in.touchActive() ? "touch" : "keys") + " @" + std::to_string(f));
        if (in.keyDown(eng::Key::Up)) seen.push_back("up down @" + std::to_string(f));
        if (in.keyUp(eng::Key::Up)) seen.push_back("up up @" + std::to_string(f));
        if (in.backPressed()) seen.push_back("back @" + std::to_string(f));
        if (in.keyUp(eng::Key::Escape)) seen.push_back("back up @" + std::to_string(f));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"up down @2", "up up @4", "touch @5", "keys @25", "back @25", "back up @26", "touch @30"}))
        << "a touch makes a touch player, a key press a keys player again";
    EXPECT_EQ(pad.clicks, 1);
}

// Which physics steps saw the Up key held, counted from 1.
struct StepWatch : eng::Component {
    std::vector<int> held;
    int steps = 0;
    void FixedUpdate() override {
        ++steps;
        if (engine().input().key(eng::Key::Up)) held.push_back(steps);
    }
};

// A step reads the keys held when it begins: a timed key reaches the step whose end it falls in,
// whether the frame holds no step, one or several, and never a step before its time.
TEST(InputScript, ATimedKeyReachesThePhysicsStepItFallsInAtAnyFrameLength) {
    std::vector<int> expected;
    for (int step = 16; step <= 37; ++step) expected.push_back(step);  // 0.31 lies in step 16 (0.30 to 0.32), 0.75 in step 38
    // With steps of 0.02 s, frames of 0.0166 and 0.01 s sometimes hold no step, 0.05 s holds two
    // or three, and 0.07 s three or four.
    for (const float frame : {0.02f, 0.0166f, 0.01f, 0.033f, 0.05f, 0.07f}) {
        SCOPED_TRACE(frame);
        auto engine = coretest::makeEngine();
        auto& watch = engine->scene().createObject("Watch").addComponent<StepWatch>();
        engine->setInputScript(eng::InputScript::parse("time 0.31 press Up\ntime 0.75 release Up\n"));
        while (engine->time().fixedTime < 1.0) engine->runFrame(frame);
        // The run goes on to 1.0 s, past the release, so a key left stuck down would show up as
        // steps after 37.
        EXPECT_EQ(watch.held, expected);
    }
}

TEST(InputScript, BadLinesNameTheirLine) {
    // 1e999 is beyond a double and the twenty-digit frame number beyond 64 bits; both must be
    // refused, not clamped or wrapped.
    const std::pair<const char*, const char*> cases[] = {
        {"frame x press Up", "bad frame number"},
        {"frame 1 press Jump", "unknown key 'Jump'"},
        {"frame 1 hold Up", "unknown action 'hold'"},
        {"at 1 press Up", "expected 'frame' or 'time'"},
        {"frame 1 press", "expected '<frame N|time T>"},
        {"frame 1 press Up now", "got more words from 'now'"},
        {"time nan press Up", "bad time 'nan'"},
        {"time inf press Up", "bad time 'inf'"},
        {"time 0x1p3 press Up", "bad time '0x1p3'"},
        {"time -1 press Up", "bad time '-1'"},
        {"time 1e999 press Up", "bad time '1e999'"},
        {"time 2s press Up", "bad time '2s'"},
        {"frame 99999999999999999999 press Up", "bad frame number"},
        {"frame 1 touch Canvas/Pause", "expected 'touch screen'"},
    };
    for (const auto& [text, problem] : cases) {
        try {
            eng::InputScript::parse(std::string("frame 1 press Up\n") + text);
            ADD_FAILURE() << text;
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.location(), "line 2");
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
}

TEST(Decimal, TakesPlainDecimalsOnly) {
    // An empty optional marks text to refuse. The whole string has to be a number, so "1,5" is not
    // read as 1, and 1e400 overflows a double.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"0.02", 0.02}, {"5", 5.0}, {"-1.5", -1.5}, {"1e-3", 1e-3}, {".5", 0.5},
        {"", std::nullopt}, {"nan", std::nullopt}, {"-inf", std::nullopt}, {"0x10", std::nullopt},
        {"+1", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"1e400", std::nullopt}, {"1,5", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(eng::parseDecimal(text), expected) << '"' << text << '"';
}

}  // namespace
