#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_navigation.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "ui_test_support.h"

using eng::PointerEvent;
using eng::vec2;
using uitest::Probe;
using Calls = std::vector<std::string>;

namespace {

struct UiInput : ::testing::Test {
    std::unique_ptr<eng::Engine> engine = uitest::makeEngine();
    // Must stay below engine, because members are initialised in order and this one uses it. The
    // engine owns the system; the reference is dead once the engine is reset.
    eng::UiSystem& ui = engine->provide(std::make_unique<eng::UiSystem>(*engine, eng::UiSystemDef{{1280, 720}, uitest::themePath(), {}, true}));
    Probe* probe = nullptr;

    void SetUp() override {
        ASSERT_TRUE(engine->scenes().loadNow(0));
        probe = engine->scene().require("Controller").getComponent<Probe>();
        // Runs a frame before any test asks where a widget lies.
        frame();
    }
    void frame() { engine->runFrame(1.0f / 60.0f); }
    vec2 centre(const char* path) { return uitest::centreOf(ui, *engine, path); }
    eng::UiBox box(const char* path) { return *ui.boxOf(engine->scene().require(path)); }
    void press(vec2 at) { uitest::press(ui, at); }
    void release(vec2 at) { uitest::release(ui, at); }
    void tap(vec2 at) { uitest::tap(ui, at); }
    // The helper is handed frame() to run, so tests can read the focus right after key() without a
    // frame of their own.
    void key(eng::Key k) { uitest::key(*engine, k, [this] { frame(); }); }
    // Empties the record as it reads it, so each check sees only the calls made since the last
    // one.
    Calls take() { return std::exchange(probe->calls, {}); }
    std::string focusedPath() const { return ui.focused() ? ui.focused()->gameObject().path() : "-"; }
};

// A press and release on a button are queued and dispatched in the next frame's input phase.
TEST_F(UiInput, PointerClickOnAButtonRunsInTheNextInputPhase) {
    eng::FramePhase now{};
    std::vector<eng::FramePhase> phases;
    engine->setPhaseObserver([&](eng::FramePhase p) { now = p; });
    engine->scene().require("Canvas/Hud/Pause").getComponent<eng::Button>()->addListener([&] { phases.push_back(now); });
    tap(centre("Canvas/Hud/Pause"));
    // Queuing alone must run nothing; the click waits for the frame.
    EXPECT_TRUE(probe->calls.empty());
    frame();
    EXPECT_EQ(take(), Calls{"Say Pause"});
    // One entry also proves that the listener ran only once.
    EXPECT_EQ(phases, std::vector<eng::FramePhase>{eng::FramePhase::Input});
}

TEST_F(UiInput, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    const vec2 pause = centre("Canvas/Hud/Pause"), resume = centre("Canvas/Panel/Resume");
    press(pause);
    release(resume);
    frame();
    press(resume);
    release(pause);
    frame();
    // Leaving the button while holding and coming back before the release still counts as a click.
    // Of the three attempts only this one does, hence the single call below.
    press(pause);
    ui.queuePointer({PointerEvent::Kind::Move, {5, 700}});
    ui.queuePointer({PointerEvent::Kind::Move, pause});
    release(pause);
    frame();
    EXPECT_EQ(take(), Calls{"Say Pause"});
}

TEST_F(UiInput, PanelsShieldWhatLiesUnderThemFromThePointer) {
    // A full-screen backdrop over everything: presses stop at its image.
    auto& cover = engine->scene().createObject("Cover", &engine->scene().require("Canvas"));
    cover.addComponent<eng::UiRect>().stretch();
    auto& backdrop = cover.addComponent<eng::Image>();
    auto& caption = cover.addComponent<eng::Text>();
    caption.text = "PAUSED";
    // Gives the new cover its place before the pointer is tried against it.
    frame();
    const vec2 pause = centre("Canvas/Hud/Pause");
    tap(pause);
    frame();
    EXPECT_TRUE(probe->calls.empty());
    // Text lets presses through unless asked; so does an image that is not a pointer target.
    backdrop.raycastTarget = false;
    tap(pause);
    frame();
    EXPECT_EQ(take(), Calls{"Say Pause"});
    // The image stays transparent to the pointer here, so it is the text alone that stops this
    // press.
    caption.raycastTarget = true;
    tap(pause);
    frame();
    EXPECT_TRUE(probe->calls.empty());
    // A disabled button under the pointer shields as well; it just does nothing.
    cover.setActive(false);
    tap(centre("Canvas/Panel/Locked"));
    frame();
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(UiInput, DraggingASliderSetsItsValueFromThePointer) {
    const eng::UiBox b = box("Canvas/Panel/Volume");
    // The knob's centre travels from half a height inside the left edge to half a height inside
    // the right edge, so a press at min.x + knob means 0 and not slightly more.
    const float knob = b.height() * 0.5f;
    press({b.min.x + knob, b.center().y});
    ui.queuePointer({PointerEvent::Kind::Move, {b.center().x, b.center().y + 300}});  // off the slider, still held
    ui.queuePointer({PointerEvent::Kind::Move, {b.max.x + 50, b.center().y}});
    release({b.max.x + 50, b.center().y});
    ui.queuePointer({PointerEvent::Kind::Move, {b.min.x, b.center().y}});  // released: no effect
    frame();
    // All the events go through in one frame, yet each change is reported in order. The middle of
    // the box gives 0.50 whatever the height of the pointer, and 50 pixels past the right edge is
    // clamped to 1.00. The release repeats the last position and adds no call.
    EXPECT_EQ(take(), (Calls{"Volume 0.00", "Volume 0.50", "Volume 1.00"}));
}

TEST_F(UiInput, DropdownOpensOnClickAndAPickFromItsListChangesTheValue) {
    auto& d = *engine->scene().require("Canvas/Panel/Quality").getComponent<eng::Dropdown>();
    const eng::UiBox b = box("Canvas/Panel/Quality");
    tap(b.center());
    frame();
    ASSERT_TRUE(d.expanded());
    // Computes the rows with 3 options and a screen 720 high, matching the reference size given to
    // the UI system.
    const auto options = eng::dropdownOptionBoxes(b, 3, 720);
    // The list lies over the toggle-free space below; its third entry is "High".
    tap(options[2].center());
    frame();
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(take(), Calls{"Level 2"});
    // A press elsewhere closes the list without a change, and does not reach what lies there.
    tap(b.center());
    frame();
    ASSERT_TRUE(d.expanded());
    // This tap is used up by closing the list, so Pause must not report a click.
    tap(centre("Canvas/Hud/Pause"));
    frame();
    EXPECT_FALSE(d.expanded());
    EXPECT_TRUE(probe->calls.empty());
}

TEST(DropdownList, OpensBelowUnlessTheScreenEndsFirst) {
    // Below low there are 70 pixels before the screen ends at 720. One option fits and starts at
    // its bottom edge, 650; three do not, so the list goes above and its last row ends at its top
    // edge, 600. Below high there is ample room.
    const eng::UiBox low{{100, 600}, {300, 650}}, high{{100, 50}, {300, 100}};
    EXPECT_FLOAT_EQ(eng::dropdownOptionBoxes(high, 3, 720).front().min.y, 100);
    EXPECT_FLOAT_EQ(eng::dropdownOptionBoxes(low, 3, 720).back().max.y, 600);
    EXPECT_FLOAT_EQ(eng::dropdownOptionBoxes(low, 1, 720).front().min.y, 650);
    EXPECT_TRUE(eng::dropdownOptionBoxes(low, 0, 720).empty());
}

TEST_F(UiInput, TabWalksTheUsableWidgetsInHierarchyOrderAndReturnPresses) {
    std::vector<std::string> order;
    // Five widgets can take the focus, so the sixth Tab shows the wrap back to the first. Locked
    // is disabled and is passed over.
    for (int i = 0; i < 6; ++i) {
        key(eng::Key::Tab);
        order.push_back(focusedPath());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas/Hud/Pause", "Canvas/Panel/Resume", "Canvas/Panel/Volume", "Canvas/Panel/Quality",
                                               "Canvas/Panel/Reverse", "Canvas/Hud/Pause"}));
    EXPECT_TRUE(ui.focusVisible());
    // Shift is pressed without a release, so it is still held when Tab arrives and turns the walk
    // round: from the first widget back to the last.
    engine->input().queue({eng::InputEvent::Kind::Press, eng::Key::Shift, {}});
    key(eng::Key::Tab);
    EXPECT_EQ(focusedPath(), "Canvas/Panel/Reverse");
    // Let go of Shift before Return, so that the key acts as a plain press on Reverse.
    engine->input().queue({eng::InputEvent::Kind::Release, eng::Key::Shift, {}});
    key(eng::Key::Return);
    EXPECT_EQ(take(), Calls{"Level 0"});
    // A press of the pointer hides the focus ring until the next navigation key.
    tap({4, 700});
    frame();
    EXPECT_FALSE(ui.focusVisible());
}

// The keys reach what a press could reach: a card drawn over the panel takes its widgets out of
// Tab, the arrows and Return, and the focus resting on one of them is dropped, not pressed.
TEST_F(UiInput, KeysPassOverWidgetsUnderACardButNotUnderTheirOwnIcon) {
    ui.setFocus(engine->scene().require("Canvas/Panel/Resume").getComponent<eng::Button>());
    auto& card = engine->scene().createObject("Card", &engine->scene().require("Canvas"));
    card.addComponent<eng::UiRect>().size = {700, 520};
    auto& backing = card.addComponent<eng::Image>();
    key(eng::Key::Return);
    EXPECT_TRUE(probe->calls.empty()) << "Return pressed a button under the card";
    EXPECT_EQ(focusedPath(), "-");
    for (const eng::Key k : {eng::Key::Tab, eng::Key::Tab, eng::Key::Down, eng::Key::Left, eng::Key::Tab}) {
        key(k);
        EXPECT_EQ(focusedPath(), "Canvas/Hud/Pause");
    }
    // An icon of the button's own that stops the pointer is part of the button.
    auto& icon = engine->scene().createObject("Icon", &engine->scene().require("Canvas/Hud/Pause"));
    icon.addComponent<eng::Image>();
    key(eng::Key::Return);
    EXPECT_EQ(take(), Calls{"Say Pause"});
    // An image that lets presses through hides nothing from the keys either.
    backing.raycastTarget = false;
    key(eng::Key::Tab);
    EXPECT_EQ(focusedPath(), "Canvas/Panel/Resume");
    card.setActive(false);
    key(eng::Key::Tab);
    EXPECT_EQ(focusedPath(), "Canvas/Panel/Volume");
}

// A wait for the player's next key (a rebinding row) gets it in the input phase: the focused
// button is not pressed, and no component's Update sees the key; from the frame after it began.
TEST_F(UiInput, AKeyCaptureTakesTheNextKeyBeforeTheWidgetsAndEveryUpdate) {
    struct BackReader : eng::Component {
        int backs = 0;
        void Update() override { backs += engine().input().backPressed() ? 1 : 0; }
    };
    auto& reader = engine->scene().createObject("Reader").addComponent<BackReader>();
    ui.setFocus(engine->scene().require("Canvas/Panel/Resume").getComponent<eng::Button>());
    std::vector<eng::Key> taken;
    ui.captureKeys(*probe, [&](eng::Key k) { taken.push_back(k); });
    key(eng::Key::Return);
    key(eng::Key::Escape);
    EXPECT_EQ(taken, (std::vector<eng::Key>{eng::Key::Return, eng::Key::Escape}));
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(reader.backs, 0);
    ui.releaseKeys(reader);  // not the one holding the keys: nothing changes
    EXPECT_TRUE(ui.capturingKeys());
    ui.releaseKeys(*probe);
    key(eng::Key::Escape);
    key(eng::Key::Return);
    EXPECT_EQ(reader.backs, 1);
    EXPECT_EQ(take(), (Calls{"Say Resume", "Level 3", "Volume 0.25"}));
    EXPECT_EQ(taken.size(), 2u);
}

TEST_F(UiInput, ArrowsMoveFocusByPlaceAndAFocusedSliderTakesLeftAndRight) {
    key(eng::Key::Down);
    EXPECT_EQ(focusedPath(), "Canvas/Hud/Pause");  // nothing focused: the first one
    ui.setFocus(engine->scene().require("Canvas/Panel/Resume").getComponent<eng::Button>());
    key(eng::Key::Up);
    EXPECT_EQ(focusedPath(), "Canvas/Panel/Quality");
    key(eng::Key::Right);
    EXPECT_EQ(focusedPath(), "Canvas/Panel/Reverse");
    key(eng::Key::Up);
    EXPECT_EQ(focusedPath(), "Canvas/Panel/Volume");
    key(eng::Key::Left);
    // On a slider Left changes the value by 0.1 each time instead of moving the focus, so two
    // presses leave Volume focused.
    key(eng::Key::Left);
    EXPECT_EQ(focusedPath(), "Canvas/Panel/Volume");
    EXPECT_EQ(take(), (Calls{"Volume 0.40", "Volume 0.30"}));
    key(eng::Key::Down);
    key(eng::Key::Down);
    EXPECT_EQ(focusedPath(), "Canvas/Panel/Resume");
    // Turning navigation off keeps the focus where it is, but neither the arrow nor Return acts on
    // it any more.
    ui.setKeyboardNavigation(false);
    key(eng::Key::Up);
    key(eng::Key::Return);
    EXPECT_EQ(focusedPath(), "Canvas/Panel/Resume");
    EXPECT_TRUE(probe->calls.empty());
}

TEST(FocusRules, ArrowsPickTheNearestWidgetThatWay) {
    // A 3 x 2 grid of buttons, then one far off to the right of the middle row.
    std::vector<eng::UiBox> grid;
    // Boxes are numbered row * 3 + col, so 0 to 2 are the first row and 3 to 5 the second; the far
    // one is 6.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) grid.push_back({{col * 200.0f, row * 100.0f}, {col * 200.0f + 150, row * 100.0f + 60}});
    grid.push_back({{1000, 20}, {1100, 80}});
    using D = eng::NavDirection;
    // With nothing that way the focus stays put, as for 6 going right; from -1, nothing focused,
    // it starts at 0. Going left from 6, whose centre is at y 50, box 2 at y 30 is nearer than box
    // 5 at y 130.
    const struct {
        int from;
        D dir;
        int to;
    } cases[] = {{0, D::Right, 1}, {1, D::Right, 2}, {2, D::Right, 6}, {6, D::Right, 6}, {4, D::Up, 1}, {1, D::Down, 4},
                 {3, D::Left, 3},  {5, D::Left, 4},  {0, D::Up, 0},    {-1, D::Up, 0},   {6, D::Left, 2}};
    for (const auto& c : cases) EXPECT_EQ(eng::spatialFocus(grid, c.from, c.dir), c.to) << c.from << " " << static_cast<int>(c.dir);
    EXPECT_EQ(eng::spatialFocus({}, 0, D::Up), -1);
    // The arguments are the count, the current index and the step. Both ends wrap, a step back
    // from no focus lands on the last index, and an empty list gives -1.
    EXPECT_EQ(eng::cycleFocus(3, 2, 1), 0);
    EXPECT_EQ(eng::cycleFocus(3, 0, -1), 2);
    EXPECT_EQ(eng::cycleFocus(3, -1, -1), 2);
    EXPECT_EQ(eng::cycleFocus(0, -1, 1), -1);
}

TEST_F(UiInput, TheClickSoundPlaysForEveryUseOfAButtonToggleOrList) {
    int sounds = 0;
    ui.setClickSound([&] { ++sounds; });
    engine->scene().require("Canvas/Panel/Resume").getComponent<eng::Button>()->click();
    engine->scene().require("Canvas/Panel/Locked").getComponent<eng::Button>()->click();
    engine->scene().require("Canvas/Panel/Reverse").getComponent<eng::Toggle>()->click();
    engine->scene().require("Canvas/Panel/Quality").getComponent<eng::Dropdown>()->choose(1);
    engine->scene().require("Canvas/Panel/Volume").getComponent<eng::Slider>()->click();
    EXPECT_EQ(sounds, 3);
    // A press whose handler asks for the click again (a menu step that clicks for itself), or
    // clicks another button, is still one click; the next press is heard again.
    auto& resume = *engine->scene().require("Canvas/Panel/Resume").getComponent<eng::Button>();
    auto& pause = *engine->scene().require("Canvas/Hud/Pause").getComponent<eng::Button>();
    resume.addListener([&] {
        ui.playClickSound();
        pause.click();
    });
    resume.click();
    EXPECT_EQ(sounds, 4);
    pause.click();
    EXPECT_EQ(sounds, 5);
    ui.playClickSound();
    ui.playClickSound();
    EXPECT_EQ(sounds, 7) << "outside a press every ask is heard";
    resume.clearListeners();
    ui.setClickSound([] { throw std::runtime_error("no audio device"); });
    engine->scene().require("Canvas/Panel/Resume").getComponent<eng::Button>()->click();
    EXPECT_TRUE(engine->log().contains("the click sound failed: no audio device"));
}

// Widgets that go away while pressed, focused or open leave nothing dangling behind.
TEST_F(UiInput, HidingOrDestroyingWidgetsInUseClearsTheirState) {
    eng::GameObject& panel = engine->scene().require("Canvas/Panel");
    ui.setFocus(engine->scene().require("Canvas/Panel/Reverse").getComponent<eng::Toggle>());
    press(centre("Canvas/Panel/Resume"));
    frame();
    panel.setActive(false);
    // Checked without a frame in between: hiding the parent drops the focus at once, even though
    // the focused widget is a child.
    EXPECT_EQ(ui.focused(), nullptr);
    panel.setActive(true);
    tap(centre("Canvas/Panel/Quality"));
    frame();
    ui.setFocus(engine->scene().require("Canvas/Panel/Volume").getComponent<eng::Slider>());
    // At this point the list of Quality is open and Volume has the focus, so the panel is
    // destroyed with both in use.
    engine->scene().destroy(panel);
    frame();
    release({640, 500});
    key(eng::Key::Tab);
    key(eng::Key::Return);
    // With the panel gone, Pause is the only widget left for Tab to find. The single call below
    // also shows that the press held on Resume earlier never became a click.
    EXPECT_EQ(focusedPath(), "Canvas/Hud/Pause");
    EXPECT_EQ(take(), Calls{"Say Pause"});
    // The scene goes before the UI service when the engine ends.
    engine.reset();
}

}  // namespace

namespace {

// A finger as SDL reports it: normalised to the window, with the mouse events SDL makes of the
// finger that came down while no other was.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, vec2 at, vec2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / screen.x;
    e.tfinger.y = at.y / screen.y;
    return e;
}

SDL_Event mouseButton(Uint32 type, vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    return e;
}

// Two thumbs at once: the first finger arrives as SDL's mouse, the second as a pointer of its own,
// so one button is held while another is pressed and let go.
TEST_F(UiInput, ASecondFingerPressesAnotherButtonWhileTheFirstHoldsOne) {
    const vec2 screen = ui.screenSize(), pause = centre("Canvas/Hud/Pause"), resume = centre("Canvas/Panel/Resume");
    ui.handleEvent(fingerEvent(SDL_FINGERDOWN, 7, pause, screen));
    ui.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, pause));
    ui.handleEvent(fingerEvent(SDL_FINGERDOWN, 9, resume, screen));
    frame();
    EXPECT_TRUE(take().empty());
    ui.handleEvent(fingerEvent(SDL_FINGERUP, 9, resume, screen));
    frame();
    const Calls afterSecond = take();
    ASSERT_FALSE(afterSecond.empty());
    EXPECT_EQ(afterSecond.front(), "Say Resume") << "the second finger's tap, while the first still holds Pause";
    ui.handleEvent(fingerEvent(SDL_FINGERUP, 7, pause, screen));
    ui.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, pause));
    frame();
    EXPECT_EQ(take(), Calls{"Say Pause"});
    // A second finger that lifts off its button is no click, as for the mouse.
    ui.handleEvent(fingerEvent(SDL_FINGERDOWN, 3, pause, screen));
    ui.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, pause));
    ui.handleEvent(fingerEvent(SDL_FINGERDOWN, 4, resume, screen));
    ui.handleEvent(fingerEvent(SDL_FINGERUP, 4, pause + vec2(0, 200), screen));
    frame();
    EXPECT_TRUE(take().empty());
}

}  // namespace
