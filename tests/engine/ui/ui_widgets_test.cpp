/*
 * Checks how widgets react to clicks, keys and direct calls, and how their data bindings reach
 * methods of other components. The Widgets tests load the first scene of the build list, act on a
 * widget and compare the calls recorded by the Probe on its Controller object with those seen by
 * listeners added in code. The remaining tests cover the fill and text size formulas, argument
 * conversion, and the errors that faulty binding data produces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_sprites.h"
#include "engine/ui/ui_system.h"
#include "ui_test_support.h"

using uitest::Probe;
using Calls = std::vector<std::string>;

namespace {

struct Widgets : ::testing::Test {
    std::unique_ptr<eng::Engine> engine = uitest::makeEngine();
    // Points into the loaded scene, so it is usable only while the Controller object lives.
    Probe* probe = nullptr;

    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs with a
        // null probe.
        ASSERT_TRUE(engine->scenes().loadNow(0));
        probe = engine->scene().require("Controller").getComponent<Probe>();
    }
    template <class W>
    W& widget(const char* path) {
        W* w = engine->scene().require(path).getComponent<W>();
        EXPECT_NE(w, nullptr) << path;
        return *w;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(1.0f / 60.0f);
    }
    // Empties the record as it returns it, so each check sees only the calls made since the last
    // one.
    Calls take() { return std::exchange(probe->calls, {}); }
};

// A scripted click reaches the bound methods in data order, with their fixed int, string and
// float arguments, in the input phase of the frame the script names.
TEST_F(Widgets, ScriptedClickRunsTheDataBindingsWithTheirArguments) {
    std::vector<eng::FramePhase> phases;
    eng::FramePhase now{};
    // The observer keeps the current phase in `now`, and the listener copies it at the moment of
    // the click.
    engine->setPhaseObserver([&](eng::FramePhase p) { now = p; });
    widget<eng::Button>("Canvas/Panel/Resume").addListener([&] { phases.push_back(now); });
    // Script frames count from 1: the two frames run first must do nothing, the third clicks
    // Resume and the fourth Pause.
    engine->setInputScript(eng::InputScript::parse("frame 3 click Canvas/Panel/Resume\nframe 4 click Canvas/Hud/Pause\n"));
    frames(2);
    EXPECT_TRUE(probe->calls.empty());
    frames(1);
    EXPECT_EQ(take(), (Calls{"Say Resume", "Level 3", "Volume 0.25"}));
    EXPECT_EQ(phases, std::vector<eng::FramePhase>{eng::FramePhase::Input});
    frames(1);
    EXPECT_EQ(take(), Calls{"Say Pause"});
    EXPECT_EQ(engine->log().count(eng::LogLevel::Error), 0) << engine->log().lines().back();
}

TEST_F(Widgets, NonInteractableOrHiddenButtonIgnoresEveryClick) {
    auto& locked = widget<eng::Button>("Canvas/Panel/Locked");
    int code = 0;
    locked.addListener([&] { ++code; });
    auto& ui = engine->provide(std::make_unique<eng::UiSystem>(*engine, eng::UiSystemDef{{1280, 720}, "", {}, true}));
    int sounds = 0;
    ui.setClickSound([&] { ++sounds; });
    // Tab walks every usable widget and wraps; the locked button is never among them.
    engine->setInputScript(eng::InputScript::parse("frame 2 click Canvas/Panel/Locked\n"
                                                   "frame 3 tap Tab\nframe 5 tap Tab\nframe 7 tap Tab\n"
                                                   "frame 9 tap Tab\nframe 11 tap Tab\nframe 13 tap Tab\n"));
    // One frame has to run first so that the system has a box for the button to aim at.
    frames(1);
    const eng::vec2 at = ui.boxOf(locked.gameObject())->center();
    // These events reach the button in frame 2, the same frame as the scripted click, so both
    // routes are tried while it is locked.
    ui.queuePointer({eng::PointerEvent::Kind::Down, at});
    ui.queuePointer({eng::PointerEvent::Kind::Up, at});
    // With the frame above this makes 15, enough to pass the last Tab at frame 13.
    for (int i = 0; i < 14; ++i) {
        frames(1);
        EXPECT_NE(ui.focused(), &locked);
    }
    // The third route, a direct call, is refused as well.
    locked.click();
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(sounds, 0);

    // Unlocking the same button shows that its binding, listener and sound do work, so the silence
    // before came from the lock.
    locked.setInteractable(true);
    locked.click();
    EXPECT_EQ(take(), Calls{"Ping"});
    EXPECT_EQ(sounds, 1);
    locked.gameObject().setActive(false);
    locked.click();
    // The object is shown again before the component is disabled, so that each of the two states
    // is tested alone.
    locked.gameObject().setActive(true);
    locked.setEnabled(false);
    locked.click();
    EXPECT_TRUE(probe->calls.empty());
    // Still 1, from the single click that was let through.
    EXPECT_EQ(code, 1);
}

TEST_F(Widgets, SliderRunsItsHandlerExactlyWhenItsValueChanges) {
    auto& s = widget<eng::Slider>("Canvas/Panel/Volume");
    std::vector<float> seen;
    s.addListener([&](float v) { seen.push_back(v); });
    struct Step {
        const char* what;
        std::function<void()> op;
        float value;
        Calls calls;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The steps run in order on one slider, each starting from the value the last one left, so a
    // step cannot be moved or removed alone. The scene starts it at 0.5 in a range of 0 to 1.
    // Clamping and rounding come before the comparison with the old value: at 4, a request for 4.2
    // rounds to 4 and nothing runs. A new range that moves the value does notify, here from 0 to
    // 2.
    const Step steps[] = {
        {"the value it has", [&] { s.setValue(0.5f); }, 0.5f, {}},
        {"a new value", [&] { s.setValue(0.8f); }, 0.8f, {"Volume 0.80"}},
        {"above the range clamps", [&] { s.setValue(2.0f); }, 1.0f, {"Volume 1.00"}},
        {"clamps to what it has", [&] { s.setValue(5.0f); }, 1.0f, {}},
        {"not a number is the bottom", [&] { s.setValue(nan); }, 0.0f, {"Volume 0.00"}},
        {"whole numbers leave 0 alone", [&] { s.setWholeNumbers(true); }, 0.0f, {}},
        {"a narrower range drags it along", [&] { s.setRange(2.0f, 10.0f); }, 2.0f, {"Volume 2.00"}},
        {"rounded to whole", [&] { s.setValue(4.4f); }, 4.0f, {"Volume 4.00"}},
        {"rounds to what it has", [&] { s.setValue(4.2f); }, 4.0f, {}},
        {"without notify", [&] { s.setValueWithoutNotify(7.0f); }, 7.0f, {}},
        {"a key steps one", [&] { s.navigate(eng::Key::Right); }, 8.0f, {"Volume 8.00"}},
        {"an invocation by name", [&] { engine->invokeByName(s.gameObject(), "Slider", "SetValue", 3.0f); }, 3.0f, {"Volume 3.00"}},
    };
    // Each recorded call stands for one change, so the listener's running total must grow by the
    // same number as the probe's.
    size_t expectedSeen = 0;
    for (const auto& st : steps) {
        SCOPED_TRACE(st.what);
        st.op();
        EXPECT_FLOAT_EQ(s.value(), st.value);
        EXPECT_EQ(take(), st.calls);
        expectedSeen += st.calls.size();
        // Fatal, because seen.back() below needs at least one entry.
        ASSERT_EQ(seen.size(), expectedSeen);
        if (!st.calls.empty()) {
            EXPECT_FLOAT_EQ(seen.back(), st.value);
        }
    }
}

TEST_F(Widgets, DropdownRunsItsHandlerExactlyWhenItsIndexChanges) {
    auto& d = widget<eng::Dropdown>("Canvas/Panel/Quality");
    std::vector<int> seen;
    d.addListener([&](int v) { seen.push_back(v); });
    struct Step {
        const char* what;
        std::function<void()> op;
        int value;
        Calls calls;
    };
    // The steps build on each other, starting at index 0 of three options, which is why 9 clamps
    // to 2. Unlike a slider's new range, replacing the options moves the index without notifying:
    // 3 becomes 1 with two options left, then 0 with none. Arrow keys change the index only while
    // the list is open, and a closed dropdown returns false for them.
    const Step steps[] = {
        {"the index it has", [&] { d.setValue(0); }, 0, {}},
        {"a new index", [&] { d.setValue(2); }, 2, {"Level 2"}},
        {"past the end clamps to it", [&] { d.setValue(9); }, 2, {}},
        {"below 0 clamps to 0", [&] { d.setValue(-1); }, 0, {"Level 0"}},
        {"closed, arrows leave it", [&] { EXPECT_FALSE(d.navigate(eng::Key::Right)); }, 0, {}},
        {"open, arrows step it", [&] { d.click(); d.navigate(eng::Key::Down); }, 1, {"Level 1"}},
        {"a pick closes the list", [&] { d.choose(1); EXPECT_FALSE(d.expanded()); }, 1, {}},
        {"added options keep it", [&] { d.addOptions({"Ultra"}); d.setValue(3); }, 3, {"Level 3"}},
        {"replaced options clamp it quietly", [&] { d.setOptions({"A", "B"}); }, 1, {}},
        {"cleared options reset it quietly", [&] { d.clearOptions(); }, 0, {}},
        {"no options hold it at 0", [&] { d.setValue(5); }, 0, {}},
        {"an invocation by name", [&] { d.addOptions({"x", "y"}); engine->invokeByName(d.gameObject(), "Dropdown", "SetValue", 1); }, 1, {"Level 1"}},
    };
    size_t expectedSeen = 0;
    for (const auto& st : steps) {
        SCOPED_TRACE(st.what);
        st.op();
        EXPECT_EQ(d.value(), st.value);
        EXPECT_EQ(take(), st.calls);
        expectedSeen += st.calls.size();
        ASSERT_EQ(seen.size(), expectedSeen);
        if (!st.calls.empty()) {
            EXPECT_EQ(seen.back(), st.value);
        }
    }
    EXPECT_EQ(d.valueText(), "y");
}

TEST_F(Widgets, ToggleFlipsOnClickAndReportsOnlyChanges) {
    auto& t = widget<eng::Toggle>("Canvas/Panel/Reverse");
    std::vector<bool> seen;
    t.addListener([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(t.isOn());
    // The two clicks turn it off and on again, which gives the two reports below. Setting the
    // value it already has, setting without notify and clicking while not interactable report
    // nothing, but the silent set still leaves it off at the end. The bound int method receives
    // the state as 0 or 1.
    t.click();
    t.click();
    t.setIsOn(true);
    t.setIsOnWithoutNotify(false);
    t.setInteractable(false);
    t.click();
    EXPECT_EQ(take(), (Calls{"Level 0", "Level 1"}));
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(t.isOn());
}

TEST_F(Widgets, ImageFillAmountIsHeldToItsRange) {
    auto& timer = widget<eng::Image>("Canvas/Panel/Timer");
    EXPECT_FLOAT_EQ(timer.fillAmount(), 0.25f);
    EXPECT_EQ(timer.fillMethod, eng::FillMethod::Radial);
    // Out of range amounts clamp to 0 or 1, and not a number counts as 0.
    const struct {
        float in, out;
    } cases[] = {{0.6f, 0.6f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        timer.setFillAmount(c.in);
        EXPECT_FLOAT_EQ(timer.fillAmount(), c.out) << c.in;
    }
    EXPECT_TRUE(engine->invokeByName(timer.gameObject(), "Image", "SetFillAmount", 0.4f));
    EXPECT_FLOAT_EQ(timer.fillAmount(), 0.4f);
}

TEST(FillGeometry, RadialSweepsFromTwelveOClockAndBarsFromTheirEdge) {
    const float pi = glm::pi<float>();
    struct Arc {
        float amount;
        bool clockwise;
        float from, to;
    };
    // Angles are in radians, with 0 at three o'clock and -pi/2 at twelve. A clockwise quarter runs
    // from -pi/2 to 0. Counterclockwise, the end stays at twelve and the start moves back, so a
    // quarter runs from -pi to -pi/2 and `from` never exceeds `to`. Amounts clamp to 0 to 1, so 3
    // is a full turn.
    const Arc arcs[] = {{0.25f, true, -pi / 2, 0.0f}, {0.25f, false, -pi, -pi / 2}, {1.0f, true, -pi / 2, 1.5f * pi},
                        {0.0f, true, -pi / 2, -pi / 2}, {3.0f, true, -pi / 2, 1.5f * pi}, {-1.0f, false, -pi / 2, -pi / 2}};
    for (const auto& a : arcs) {
        const auto span = eng::radialFillSpan(a.amount, a.clockwise);
        EXPECT_NEAR(span.from, a.from, 1e-5f) << a.amount;
        EXPECT_NEAR(span.to, a.to, 1e-5f) << a.amount;
    }
    const eng::UiBox box{{100, 100}, {300, 200}};
    struct Bar {
        eng::FillMethod m;
        float amount;
        bool reversed;
        eng::UiBox want;
    };
    // The box is 200 wide and 100 high. Vertical bars fill from the bottom, so 0.25 covers y from
    // 175 to 200, and reversed it covers 100 to 125 from the top.
    const Bar bars[] = {
        {eng::FillMethod::Horizontal, 0.5f, false, {{100, 100}, {200, 200}}},
        {eng::FillMethod::Horizontal, 0.5f, true, {{200, 100}, {300, 200}}},
        {eng::FillMethod::Vertical, 0.25f, false, {{100, 175}, {300, 200}}},
        {eng::FillMethod::Vertical, 0.25f, true, {{100, 100}, {300, 125}}},
        {eng::FillMethod::Horizontal, 7.0f, false, box},
    };
    for (const auto& b : bars) EXPECT_EQ(eng::barFillBox(box, b.m, b.amount, b.reversed), b.want);
}

TEST(TextFit, ShrinksToTheTighterSideAndNeverGrows) {
    // The size is multiplied by the smaller of box / measured for width and height, and by at most
    // 1. For text of 400x80 in a box of 100x40 the ratios are 0.25 and 0.5, so 40 becomes 10. The
    // very wide text stops at 4 instead of shrinking to almost nothing, and empty text in an empty
    // box keeps its size.
    const struct {
        float size;
        eng::vec2 measured, box;
        float want;
    } cases[] = {{40, {200, 40}, {400, 60}, 40}, {40, {400, 40}, {200, 60}, 20}, {40, {100, 80}, {400, 40}, 20},
                 {40, {400, 80}, {100, 40}, 10}, {40, {1e6f, 40}, {10, 40}, 4}, {40, {0, 0}, {0, 0}, 40}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(eng::fittedTextSize(c.size, c.measured, c.box), c.want);
}

TEST_F(Widgets, BindingToADestroyedOrMissingTargetIsReportedAndSkipped) {
    // From here on `probe` must not be used, so the test reads only the log.
    engine->scene().destroy(engine->scene().require("Controller"));
    frames(1);
    widget<eng::Button>("Canvas/Panel/Resume").click();
    // Resume has three bindings and each one reports its own failure: two find their target
    // destroyed, and the third looks up a path that no longer leads to an object.
    EXPECT_EQ(engine->log().count(eng::LogLevel::Error, "its target object was destroyed"), 2);
    EXPECT_EQ(engine->log().count(eng::LogLevel::Error, "no object at 'Controller'"), 1);
}

TEST(BindingArguments, ConvertToTheKindTheMethodTakes) {
    using eng::ArgKind;
    using eng::MethodArg;
    // Halves round away from zero, so -2.5 becomes -3. Text that is no number, a missing argument
    // and infinity all become 0, and a method without a parameter gets the empty alternative. The
    // comparison covers the stored type too: the int 4 must come out as the float 4.
    const struct {
        MethodArg in;
        ArgKind kind;
        MethodArg out;
    } cases[] = {
        {2.6f, ArgKind::Int, 3},     {-2.5f, ArgKind::Int, -3},        {4, ArgKind::Float, 4.0f},
        {7, ArgKind::String, std::string("7")}, {0.5f, ArgKind::String, std::string("0.5")},
        {std::string("12"), ArgKind::Int, 12},  {std::string("x"), ArgKind::Float, 0.0f},
        {std::monostate{}, ArgKind::Int, 0},    {3, ArgKind::None, std::monostate{}},
        {std::numeric_limits<float>::infinity(), ArgKind::Int, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::convertArg(c.in, c.kind), c.out) << c.in.index() << "->" << static_cast<int>(c.kind);
}

// Faults of binding data stop the file from loading, located at the binding's key.
TEST(BindingData, FaultsAreLoadErrorsAtTheirLocation) {
    auto engine = uitest::makeEngine();
    // The binding becomes the only onClick entry of the first component of the second object,
    // hence the common start of the locations below. Object C exists, so a target of "C" is valid.
    const auto scene = [](const std::string& binding) {
        return R"({"objects": [{"name": "C", "components": [{"type": "Probe"}]},
                   {"name": "B", "components": [{"type": "Button", "onClick": [)" + binding + "]}]}]}";
    };
    const struct {
        const char* binding;
        const char* location;
        const char* problem;
    } cases[] = {
        {R"({"target": "C", "metod": "Ping"})", "/objects/1/components/0/onClick/0/metod", "unknown key 'metod'"},
        {R"({"target": "C"})", "/objects/1/components/0/onClick/0", "needs a \"method\""},
        {R"({"method": "Say", "int": 1, "string": "x"})", "/objects/1/components/0/onClick/0/string", "at most one"},
        {R"({"target": "Nowhere", "method": "Ping"})", "/objects/1/components/0/onClick/0/target", "dangling reference"},
        {R"({"target": "C", "scenePath": "C", "method": "Ping"})", "/objects/1/components/0/onClick/0/scenePath", "not both"},
        {R"({"method": "Level", "int": "3"})", "/objects/1/components/0/onClick/0/int", "expected an integer"},
        {R"("Ping")", "/objects/1/components/0/onClick/0", "a binding object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.binding);
        // Only a DataError counts as the expected outcome; any other exception leaves the test and
        // fails it.
        try {
            eng::SceneLoader(*engine).buildScene(eng::json::parse(scene(c.binding)));
            ADD_FAILURE() << "loaded";
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.location(), c.location);
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

// Bindings that parse but name what the class table lacks are one error line each with their
// location when the file loads, hidden panels included; the file still loads.
TEST(BindingData, UnknownClassesMethodsAndArgumentsAreReportedOnLoading) {
    auto engine = uitest::makeEngine();
    const char* doc = R"({"objects": [{"name": "C", "components": [{"type": "Probe"}]},
        {"name": "B", "components": [{"type": "Button", "onClick": [
            {"target": "C", "component": "Porbe", "method": "Ping"},
            {"target": "C", "component": "Probe", "method": "Pong"},
            {"target": "C", "component": "Probe", "method": "Level", "string": "three"},
            {"target": "C", "component": "Probe", "method": "Ping", "int": 1},
            {"target": "C", "component": "Button", "method": "SetValue"},
            {"target": "C", "component": "Probe", "method": "Say", "int": 4},
            {"target": "C", "component": "Slider", "method": "SetValue", "float": 1},
            {"method": "Ping"},
            {"method": "Noop"}]}]},
        {"name": "Hidden", "active": false, "children": [{"name": "Panel", "components": [{"type": "Button", "onClick": [
            {"target": "C", "component": "Probe", "method": "Restart"}]}]}]}]})";
    // The loader is given a file name here, and the messages must begin with it.
    engine->scene().adopt(eng::SceneLoader(*engine, "menu.json").buildScene(eng::json::parse(doc)), nullptr);
    const auto& log = engine->log();
    const std::string at = "menu.json: /objects/1/components/0/onClick/";
    EXPECT_EQ(log.count(eng::LogLevel::Error, at + "0/component: unknown component class 'Porbe'"), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Error, at + "1/method: class 'Probe' has no invocable method 'Pong'"), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Error, at + "2/string: method 'Level' takes a number, but the binding gives text"), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Error, at + "3/int: method 'Ping' takes no argument"), 1);
    // The method is checked against the named class before the object is searched for the
    // component: Button has no SetValue, so that is reported although C carries no Button either.
    // Slider does have it, so binding 6 fails on the object instead.
    EXPECT_EQ(log.count(eng::LogLevel::Error, at + "4/method: class 'Button' has no invocable method 'SetValue'"), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Error, at + "6/target: object 'C' carries no 'Slider'"), 1);
    // Without a target, the binding looks on its own object, B. Ping exists on Probe, but B has
    // none, whereas Noop below exists on no class at all.
    EXPECT_EQ(log.count(eng::LogLevel::Error, at + "7: object 'B' carries no component with an invocable method 'Ping'"), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Error, at + "8/method: no component class has an invocable method 'Noop'"), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Error,
                        "menu.json: /objects/2/children/0/components/0/onClick/0/method: class 'Probe' has no invocable method 'Restart'"),
              1);
    // Eight of the nine bindings on B are faulty, all but number 5, and the hidden panel adds one.
    EXPECT_EQ(log.count(eng::LogLevel::Error), 9);
    // The int given to a string method is passed as its text.
    engine->scene().require("B").getComponent<eng::Button>()->click();
    // Only the last call is compared, which leaves open whether the faulty bindings before it ran.
    EXPECT_EQ(engine->scene().require("C").getComponent<Probe>()->calls.back(), "Say 4");
}

}  // namespace
