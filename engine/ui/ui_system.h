// The UI service of the engine context: lays out every shown Canvas tree, routes pointer, touch,
// keyboard and game-controller input to its widgets in the frame's input phase, and, with a
// window, draws the trees through Dear ImGui over the 3D frame in the render phase. Headless, it
// lays out and takes input but draws nothing. Overlays (ui_overlay.h) go over every canvas, ordered
// by layer, and take the input that lands on them first.
//
//   auto& ui = engine.provide(std::make_unique<UiSystem>(engine));  // after the RenderSystem
//   ui.attachWindow(window.sdlWindow(), window.glContext());        // with a window
//   ... for each SDL event: ui.handleEvent(event);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>


#include "engine/core/service.h"
#include "engine/platform/task_runner.h"
#include "engine/ui/ui_fonts.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_overlay.h"
#include "engine/ui/ui_theme.h"

struct ImGuiContext;
// SDL's window and event as the UI's surface names them; <SDL.h> stays in the sources that use them.
struct SDL_Window;
union SDL_Event;

namespace eng {

class Component;
class Dropdown;
enum class Key;
class Engine;
class GameObject;
class Selectable;

struct UiSystemDef {
    vec2 screenSize{1280.0f, 720.0f};         // pixels laid out on while there is no window
    std::string themeFile = "ui/theme.json";  // under the assets folder, or absolute; empty: built-in
    UiFontDef fonts;
    bool keyboardNavigation = true;           // arrows, Tab and Return move focus and press
};

// A pointer (mouse or touch) event in screen pixels from the top left.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    vec2 position{0.0f};
    // 0: the mouse, which is also the first finger on a touch screen (SDL's touch-to-mouse events);
    // another value: a further finger held at the same time (throttle and steering at once).
    int64_t finger = 0;
};

// One laid-out object of a canvas tree, in drawing order. Valid until objects are next destroyed.
struct UiNode {
    GameObject* object = nullptr;
    UiPlaced placed;
    float alpha = 1.0f;  // the product of the UiRect alphas from the canvas down
};

class UiSystem : public Service {
public:
    explicit UiSystem(Engine& engine, UiSystemDef def = {});
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Starts Dear ImGui's SDL2 and OpenGL 3 back ends on `window`, whose GL 3.3 context is current,
    // and bakes the fonts on a thread of their own, awaited by the first event or frame of the UI.
    // False, after one error line, when a back end fails; the UI then stays headless.
    bool attachWindow(SDL_Window* window, void* glContext);
    void detachWindow();
    bool hasWindow() const { return window_ != nullptr; }
    // Every SDL event of the window, before the frame. True when the UI takes it: a press that
    // lands on a widget, an open list or an overlay, which the game should not also treat as its own.
    bool handleEvent(const SDL_Event& event);
    // Pointer input from any source; applied in the next frame's input phase.
    void queuePointer(PointerEvent e) { pointerQueue_.push_back(e); }

    vec2 screenSize() const { return screen_; }
    void setScreenSize(vec2 pixels) { screen_ = pixels; }  // headless; a window sets its own each frame

    const UiTheme& theme() const { return theme_; }
    void setTheme(UiTheme theme);

    // The button click sound: called for every click of a button or toggle and every pick from a list.
    void setClickSound(std::function<void()> sound) { clickSound_ = std::move(sound); }
    // Plays the click sound, once per Press however many of the press's steps ask for it (a
    // button's own click and the menu's for the step it runs are one sound).
    void playClickSound();
    // One press of a widget, for as long as it lives: the widget's click and what it sets off.
    // Presses may nest (a handler that clicks another widget): the outermost one counts.
    class Press {
    public:
        explicit Press(UiSystem* ui);  // null: no UI, nothing to count
        ~Press();
        Press(const Press&) = delete;
        Press& operator=(const Press&) = delete;

    private:
        UiSystem* ui_;
    };

    // Keyboard focus; null clears. The focus ring shows after a navigation key, until the next press.
    // Tab, the arrows and Return reach only the widgets a press could reach: one under a panel,
    // a card or an overlay drawn over its middle is passed over and loses the focus.
    Selectable* focused() const { return focus_; }
    void setFocus(Selectable* s) { focus_ = s; }
    bool focusVisible() const { return focusVisible_ && focus_; }
    void setKeyboardNavigation(bool on) { def_.keyboardNavigation = on; }
    // Whether the arrow keys move the focus; off while they drive a vehicle (Tab still does).
    void setArrowNavigation(bool on) { arrowNavigation_ = on; }
    bool arrowNavigation() const { return arrowNavigation_; }
    // Whether this frame's keys can move the focus or press (or a list is open).
    bool navigationKeyDown() const;
    // Something on screen waiting for the player's next key or button (a rebinding row) takes the
    // keys: from the frame after this call, the first key or button down in a frame goes to `take`
    // in the input phase, and that frame's keys are consumed, so neither the widgets nor any
    // component's Update (a back key, a restart key) see them. Overlays still come first. One at a
    // time; a new one replaces the last. `owner` names the error boundary of `take`.
    void captureKeys(Component& owner, std::function<void(Key)> take);
    void releaseKeys(const Component& owner);  // ends `owner`'s capture, if it holds the keys
    bool capturingKeys() const { return capture_.owner != nullptr; }

    // The last layout (see UiNode), the box an object got in it, and the widget a press at `at`
    // would reach (null when nothing usable is there or something else, an overlay too, shields it).
    const std::vector<UiNode>& nodes() const { return nodes_; }
    std::optional<UiBox> boxOf(const GameObject& go);  // lays out first when this frame has not
    Selectable* selectableAt(vec2 at) const;
    // Lays every shown canvas out now; the frame does it in the input and render phases.
    void layout();

    // Overlays, owned from here on; a higher `layer` is drawn later and offered input earlier. Equal
    // layers keep the order they were added in.
    UiOverlay& addOverlay(std::unique_ptr<UiOverlay> overlay, int layer);
    // Whether an active modal overlay covers the widgets now.
    bool modalOverlayUp() const;

    void beginFrame() override;  // phase 1: layout, queued pointer input, keyboard navigation
    void render() override;      // phase 8: layout, and drawing with a window

    // Widget bookkeeping: a widget going away, going hidden, or opening its list.
    void forget(Selectable& s);
    void release(Selectable& s);
    void dropdownOpened(Dropdown& d);

private:
    void pointer(const PointerEvent& e);
    void fingerPointer(const PointerEvent& e);  // a finger besides the first
    bool overlayTakes(vec2 at) const;           // a press at `at` belongs to an overlay
    bool overlayHolding() const;                // an overlay's press is under way
    bool overlayPointer(const PointerEvent& e); // hands `e` to the overlays first; true when one took it
    bool overlayKeys();                         // the back key likewise; true when the widgets get no keys
    void navigate();
    void giveCapturedKey();
    void draw();
    void awaitFonts();
    void uploadFontAtlas();
    const UiNode* nodeOf(const Selectable& s) const;
    bool shielded(size_t index) const;  // something drawn over node `index` takes a press at its middle
    std::vector<std::pair<Selectable*, UiBox>> usableSelectables() const;  // those the focus can reach
    Dropdown* openDropdown() const;

    Engine& engine_;
    UiSystemDef def_;
    UiTheme theme_;
    UiFonts fonts_;
    BackgroundTask fontBake_;  // rasterises the atlas; nothing touches ImGui until it has finished
    unsigned fontTexture_ = 0;  // GL name of the atlas: one byte a texel, not the back end's four
    vec2 screen_;
    std::vector<UiNode> nodes_;
    std::unordered_set<Selectable*> known_;  // every widget that holds a pointer back to this service
    std::vector<PointerEvent> pointerQueue_;
    Selectable* pressed_ = nullptr;  // by the mouse or the first finger
    std::vector<std::pair<int64_t, Selectable*>> fingerPresses_;  // by further fingers, with their ids
    std::optional<int64_t> mouseFinger_;  // the finger SDL turns into the mouse, while it is down
    Selectable* hovered_ = nullptr;
    Selectable* focus_ = nullptr;
    Dropdown* open_ = nullptr;
    bool arrowNavigation_ = true;
    long long laidOutAt_ = -1;  // frame of the last layout
    bool focusVisible_ = false;
    vec2 pointerAt_{-1.0f};
    std::function<void()> clickSound_;
    struct Capture {
        Component* owner = nullptr;
        std::function<void(Key)> take;
        long long armedAt = -1;  // the frame it began in, whose keys are not its own
    } capture_;
    int pressDepth_ = 0;          // Presses under way
    bool pressClicked_ = false;   // the outermost one has played its click
    struct Layer {
        int layer = 0;
        std::unique_ptr<UiOverlay> overlay;
    };
    std::vector<Layer> overlays_;  // bottom layer first
    SDL_Window* window_ = nullptr;
    ImGuiContext* imgui_ = nullptr;
};

}  // namespace eng
