/*
 * Turns the scene's canvases into a flat list of placed nodes, parents before children and lower
 * canvases first, and uses that one list for hit testing, focus and drawing. SDL events are only
 * queued as they arrive, with an immediate guess at whether the UI will take them. beginFrame()
 * lays out, hands the queued events to overlays and then widgets, and ends with the keys; render()
 * lays out again and draws. Widgets are held by raw pointer as pressed, hovered, focused or open,
 * so forget() or release() has to drop them before they die. The font atlas is baked on another
 * thread, so awaitFonts() comes before the ImGui context is used again.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <utility>

#include <SDL.h>
#include "engine/render/gl_api.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_navigation.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_rect.h"
#include "imgui.h"
#include "imgui_impl_opengl3.h"
#include "imgui_impl_sdl.h"

namespace eng {

namespace {
// Looks at strict ancestors only, so a Canvas nested in another is laid out as an ordinary child
// and does not start a second tree.
bool underCanvas(const GameObject& go) {
    for (const GameObject* p = go.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

// An object counts as within itself, which lets shielded() ignore both the widget and its
// children.
bool within(const GameObject& go, const GameObject& root) {
    for (const GameObject* p = &go; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

bool catchesPointer(const GameObject& go) {
    for (const auto& c : go.components())
        if (auto* w = dynamic_cast<const Widget*>(c.get()); w && w->enabled() && w->catchesPointer()) return true;
    return false;
}

// Appends the subtree in pre-order: a child lands after its parent and a later sibling after an
// earlier one, which is the back-to-front order drawing relies on. An inactive or dying child
// takes its whole subtree out.
void collect(const GameObject& go, const UiNode& parent, std::vector<UiNode>& out) {
    for (GameObject* child : go.children()) {
        if (!child->activeSelf() || child->pendingDestroy()) continue;
        UiNode n;
        n.object = child;
        n.placed = placeChild(parent.placed, *child);
        const UiRect* r = child->getComponent<UiRect>();
        // Opacity multiplies down the tree: a 0.5 child in a 0.5 parent draws at 0.25. Clamping
        // each factor keeps a stray alpha from brightening or inverting what lies below.
        n.alpha = parent.alpha * (r ? glm::clamp(r->alpha, 0.0f, 1.0f) : 1.0f);
        out.push_back(n);
        collect(*child, n, out);
    }
}
}  // namespace

UiSystem::UiSystem(Engine& engine, UiSystemDef def) : engine_(engine), def_(std::move(def)), screen_(def_.screenSize) {
    if (!def_.themeFile.empty()) {
        const std::string path = def_.themeFile[0] == '/' ? def_.themeFile : engine_.assetPath(def_.themeFile);
        theme_ = UiTheme::load(path, engine_.log());
    }
    // Set after the load, since assigning the loaded theme replaces the whole object; the built-in
    // theme gets its log here too.
    theme_.setLog(&engine_.log());
}

// Widgets can outlive this service, so each one's pointer back to it is cleared. That is safe to
// walk only because forget() takes dying widgets out of known_.
UiSystem::~UiSystem() {
    capture_ = {};
    detachWindow();
    for (Selectable* s : known_) s->seenBy_ = nullptr;
}

void UiSystem::setTheme(UiTheme theme) {
    theme_ = std::move(theme);
    theme_.setLog(&engine_.log());
}

// Replaces any earlier attachment. A null window therefore just detaches and returns false,
// without an error line.
bool UiSystem::attachWindow(SDL_Window* window, void* glContext) {
    detachWindow();
    if (!window) return false;
    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the UI keeps no window layout of ImGui's own
    io.LogFilename = nullptr;
    // The fonts must be in the atlas before the bake below starts, as the bake rasterises what it
    // finds there.
    fonts_.build(*io.Fonts, def_.fonts, engine_.log());
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        engine_.log().error("ui: Dear ImGui's SDL2 back end did not start; the UI is not drawn");
        ImGui::DestroyContext(imgui_);
        imgui_ = nullptr;
        return false;
    }
    // Undoes the steps so far in reverse: the SDL back end keeps its state in the context, so it
    // shuts down before the context goes.
    if (!ImGui_ImplOpenGL3_Init(gl::shaderVersion())) {
        engine_.log().error("ui: Dear ImGui's OpenGL 3 back end did not start; the UI is not drawn");
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(imgui_);
        imgui_ = nullptr;
        return false;
    }
    // Set only once both back ends run; detachWindow() reads it as the sign that they need
    // shutting down.
    window_ = window;
    // The glyphs take tens of milliseconds to rasterise and nothing needs them before the first
    // UI frame, so they are made while the rest of the engine starts.
    fontBake_ = BackgroundTask([atlas = io.Fonts] {
        atlas->Build();
        return true;
    });
    return true;
}

// Blocks until the bake has ended. Whatever touches the context after attachWindow() has to call
// this first, because the worker is writing to the atlas.
void UiSystem::awaitFonts() {
    fontBake_.finish();
}

// Called from draw() with the window's GL context current, before ImGui::NewFrame(), so that the
// frame's draw commands pick up the right texture.
void UiSystem::uploadFontAtlas() {
    // The OpenGL 3 back end would convert the atlas to RGBA (a CPU copy and a texture each four
    // times the coverage it holds). It is handed a one-texel stand-in to make its own texture from,
    // which is then replaced by a one-channel texture that reads as white with the coverage as alpha.
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    if (!gl::hasTextureSwizzle()) {
        // WebGL has no swizzles to read one channel as white with alpha: the back end's RGBA it is.
        ImGui_ImplOpenGL3_NewFrame();
        // fontTexture_ stays 0 on this path, so draw() comes here every frame; the back end
        // creates its objects only the first time.
        return;
    }
    unsigned char* alpha = nullptr;
    int width = 0, height = 0;
    // The pixels stay the atlas's own. They must not be cleared before the glTexImage2D call below
    // has copied them.
    atlas.GetTexDataAsAlpha8(&alpha, &width, &height);
    // Allocated with ImGui's allocator because the atlas takes ownership and frees it in
    // ClearTexData().
    auto* standIn = static_cast<unsigned int*>(ImGui::MemAlloc(sizeof(unsigned int)));
    *standIn = 0xffffffffu;
    // With RGBA pixels already present the atlas skips its conversion, and the 1 by 1 size makes
    // the back end upload just this texel.
    atlas.TexPixelsRGBA32 = standIn;
    atlas.TexWidth = atlas.TexHeight = 1;
    ImGui_ImplOpenGL3_NewFrame();
    // Drops only the one-texel texture; the shaders and buffers made by the call above are kept.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    atlas.TexWidth = width;
    atlas.TexHeight = height;
    GLint previous = 0;
    // The caller's texture binding is saved here and put back after the upload, so other GL code
    // does not find it changed.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A coverage byte of 128 is sampled as (1, 1, 1, 0.5): white, at about half opacity, as
    // ImGui's shader expects of a font texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    // Rows are packed at one byte a texel. With GL's default alignment of 4, a width of 510 would
    // be read as rows of 512 and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
}

// Does nothing when no context exists, so it can be called repeatedly. The bake is awaited first
// because destroying the context frees the atlas the worker is filling.
void UiSystem::detachWindow() {
    if (!imgui_) return;
    awaitFonts();
    ImGui::SetCurrentContext(imgui_);
    if (window_) {
        // The back end does not know of this texture, so its shutdown would not delete it; this
        // needs the GL context still current.
        if (fontTexture_) glDeleteTextures(1, &fontTexture_);
        fontTexture_ = 0;
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(imgui_);
    imgui_ = nullptr;
    window_ = nullptr;
}

// The return value only tells the game whether to ignore the event. Widgets react later, when
// beginFrame() works through the queue.
bool UiSystem::handleEvent(const SDL_Event& e) {
    if (imgui_) {
        awaitFonts();
        ImGui::SetCurrentContext(imgui_);
        ImGui_ImplSDL2_ProcessEvent(&e);
    }
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL makes the mouse of the finger that comes down while no other is (its mouse events
            // follow); every other finger is a pointer of its own.
            const int64_t id = e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN && !mouseFinger_) mouseFinger_ = id;
            if (mouseFinger_ == id) {
                if (e.type == SDL_FINGERUP) mouseFinger_.reset();
                // Nothing is queued for this finger, because the mouse events SDL makes from it
                // would then count the same touch twice.
                return false;
            }
            // SDL gives finger positions as fractions of the window: 0.5 across a 1280 pixel
            // screen is 640.
            const vec2 at(e.tfinger.x * screen_.x, e.tfinger.y * screen_.y);
            const auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                              : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                       : PointerEvent::Kind::Move;
            // Never zero, the mouse's id.
            queuePointer({kind, at, id == 0 ? -1 : id});
            return false;
        }
        case SDL_MOUSEMOTION:
            queuePointer({PointerEvent::Kind::Move, vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            const vec2 at(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            queuePointer({down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, at});
            if (overlayTakes(at)) return true;
            // A release is the UI's when the press it ends was, wherever the pointer is by now.
            if (!down) return pressed_ != nullptr || overlayHolding();
            // With a list open every press is the UI's: it either picks an option or closes the
            // list.
            if (open_) return true;
            // Objects may have changed since the last frame (a scene loaded between frames).
            layout();
            // Asks for a widget that stops the pointer, not a usable one, so a press on a plain
            // panel or a disabled button is also kept from the game.
            for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
                if (it->placed.box.contains(at) && catchesPointer(*it->object)) return true;
            return false;
        }
        default: return false;
    }
}

void UiSystem::playClickSound() {
    if (!clickSound_) return;
    // Within a Press the first call sets pressClicked_ and plays; later ones find it set and
    // return. With no Press under way, each call plays.
    if (pressDepth_ > 0 && std::exchange(pressClicked_, true)) return;
    // A throwing sound callback is logged here and does not cut short the click that asked for it.
    try {
        clickSound_();
    } catch (const std::exception& e) {
        engine_.log().error(std::string("ui: the click sound failed: ") + e.what());
    }
}

// Rebuilds nodes_ from nothing, which invalidates every UiNode pointer and reference taken before
// the call.
void UiSystem::layout() {
    laidOutAt_ = engine_.time().frameCount;
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // A window that reports a zero size leaves the last good size in place. These are window
        // units, the same ones SDL's mouse events use.
        if (w > 0 && h > 0) screen_ = vec2(static_cast<float>(w), static_cast<float>(h));
    }
    struct Root {
        GameObject* object;
        Canvas* canvas;
    };
    std::vector<Root> roots;
    for (const auto& o : engine_.scene().objects()) {
        if (!o->activeInHierarchy() || o->pendingDestroy()) continue;
        Canvas* c = o->getComponent<Canvas>();
        if (c && c->enabled() && !underCanvas(*o)) roots.push_back({o.get(), c});
    }
    // Lower sortOrder comes first and so lies underneath; the stable sort keeps canvases of equal
    // order in scene order from one layout to the next.
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.canvas->sortOrder < b.canvas->sortOrder; });
    nodes_.clear();
    for (const Root& r : roots) {
        UiNode n;
        n.object = r.object;
        n.placed.box = {vec2(0.0f), screen_};
        n.placed.scale = vec2(r.canvas->scaleFactor(screen_));
        const UiRect* rect = r.object->getComponent<UiRect>();
        n.alpha = rect ? glm::clamp(rect->alpha, 0.0f, 1.0f) : 1.0f;
        nodes_.push_back(n);
        collect(*r.object, n, nodes_);
    }
    // Each laid-out selectable learns which service to tell when it hides or dies, and is
    // remembered so the destructor can cut that link. The set makes repeated layouts harmless.
    for (const UiNode& n : nodes_)
        for (const auto& c : n.object->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get())) {
                s->seenBy_ = this;
                known_.insert(s);
            }
}

// Lays out at most once a frame by itself, so a change made after this frame's layout is not in
// the box. Objects that are hidden or outside a canvas give nullopt.
std::optional<UiBox> UiSystem::boxOf(const GameObject& go) {
    if (laidOutAt_ != engine_.time().frameCount) layout();
    for (const UiNode& n : nodes_)
        if (n.object == &go) return n.placed.box;
    return std::nullopt;
}

// The result points into nodes_ and lasts until the next layout(); null means the widget was not
// part of the last one.
const UiNode* UiSystem::nodeOf(const Selectable& s) const {
    for (const UiNode& n : nodes_)
        if (n.object == &s.gameObject()) return &n;
    return nullptr;
}

Selectable* UiSystem::selectableAt(vec2 at) const {
    if (overlayTakes(at)) return nullptr;
    // The frontmost widget that catches the pointer decides; a panel over a button shields it.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->placed.box.contains(at)) continue;
        // Components are tried last to first, the reverse of the order draw() uses, so the one
        // painted on top is asked first.
        const auto& comps = it->object->components();
        for (auto c = comps.rbegin(); c != comps.rend(); ++c) {
            auto* w = dynamic_cast<Widget*>(c->get());
            if (!w || !w->enabled() || !w->catchesPointer()) continue;
            auto* s = dynamic_cast<Selectable*>(w);
            return s && s->usable() ? s : nullptr;
        }
    }
    return nullptr;
}

bool UiSystem::shielded(size_t index) const {
    // As a press at the widget's middle would find it: an overlay there, or anything drawn later
    // that stops the pointer (a panel's backdrop, a card, a full-screen loading screen), hides it.
    // What lies on the widget itself (its label, its icon) is part of it.
    const UiNode& n = nodes_[index];
    const vec2 at = n.placed.box.center();
    if (overlayTakes(at)) return true;
    for (size_t j = index + 1; j < nodes_.size(); ++j) {
        const UiNode& over = nodes_[j];
        if (over.placed.box.contains(at) && !within(*over.object, *n.object) && catchesPointer(*over.object)) return true;
    }
    return false;
}

// The result is in drawing order, which is also the order Tab walks through.
std::vector<std::pair<Selectable*, UiBox>> UiSystem::usableSelectables() const {
    std::vector<std::pair<Selectable*, UiBox>> out;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const UiNode& n = nodes_[i];
        for (const auto& c : n.object->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->usable() && !shielded(i)) out.emplace_back(s, n.placed.box);
    }
    return out;
}

// Only the step from depth 0 to 1 resets the flag. A nested Press finds the depth at 1 or more, so
// it shares the outer one's single sound.
UiSystem::Press::Press(UiSystem* ui) : ui_(ui) {
    if (ui_ && ui_->pressDepth_++ == 0) ui_->pressClicked_ = false;
}

UiSystem::Press::~Press() {
    if (ui_) --ui_->pressDepth_;
}

// open_ may still name a list that has since collapsed, become unusable or left the layout; this
// filters those out. A non-null result has a node, which is why callers dereference nodeOf()
// without a check.
Dropdown* UiSystem::openDropdown() const { return open_ && open_->expanded() && open_->usable() && nodeOf(*open_) ? open_ : nullptr; }

void UiSystem::forget(Selectable& s) {
    release(s);
    known_.erase(&s);
}

// Drops every pointer through which input or drawing could reach the widget. It stays in known_,
// as a hidden widget still points back here; forget() removes that too.
void UiSystem::release(Selectable& s) {
    if (pressed_ == &s) pressed_ = nullptr;
    std::erase_if(fingerPresses_, [&](const auto& f) { return f.second == &s; });
    if (hovered_ == &s) hovered_ = nullptr;
    if (focus_ == &s) focus_ = nullptr;
    if (open_ == &s) open_ = nullptr;
}

void UiSystem::dropdownOpened(Dropdown& d) {
    // Keeps one list open at a time. Reopening the current one must not collapse it, hence the
    // comparison.
    if (open_ && open_ != &d) open_->collapse();
    open_ = &d;
}

UiOverlay& UiSystem::addOverlay(std::unique_ptr<UiOverlay> overlay, int layer) {
    // upper_bound finds the place after all equal layers: adding 10 to layers 0, 10, 20 puts it
    // between 10 and 20. The returned reference survives later insertions because only the owning
    // pointers move.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), layer, [](int l, const Layer& o) { return l < o.layer; });
    return *overlays_.insert(at, Layer{layer, std::move(overlay)})->overlay;
}

bool UiSystem::modalOverlayUp() const {
    return std::any_of(overlays_.begin(), overlays_.end(), [](const Layer& o) { return o.overlay->active() && o.overlay->modal(); });
}

bool UiSystem::overlayTakes(vec2 at) const {
    return std::any_of(overlays_.begin(), overlays_.end(), [&](const Layer& o) { return o.overlay->takes(at, screen_); });
}

bool UiSystem::overlayHolding() const {
    return std::any_of(overlays_.begin(), overlays_.end(), [](const Layer& o) { return o.overlay->holdingPress(); });
}

bool UiSystem::overlayPointer(const PointerEvent& e) {
    bool acted = false, taken = false;
    // Goes from the top layer down and stops at the first overlay that takes the event.
    for (auto it = overlays_.rbegin(); it != overlays_.rend() && !taken; ++it) taken = it->overlay->pointer(e, screen_, acted);
    if (!taken) return false;
    pointerAt_ = e.position;
    hovered_ = nullptr;
    if (acted) playClickSound();
    // A widget pressed before the ad came up lets go without a click.
    if (e.kind == PointerEvent::Kind::Up && pressed_) {
        Selectable* was = std::exchange(pressed_, nullptr);
        if (was->usable()) engine_.guard(*was, "click", [&] { was->pointerRelease(false); });
    }
    return true;
}

// Asks the overlays from the top down. An active modal one ends the search whether or not back was
// pressed, while a non-modal one that declines lets the next have a turn.
bool UiSystem::overlayKeys() {
    Input& in = engine_.input();
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
        UiOverlay& o = *it->overlay;
        if (!o.active()) continue;
        bool acted = false;
        if (in.backPressed() && o.back(acted)) {
            if (acted) playClickSound();
            in.consume(Key::Escape);  // the overlay had it: the game does not also go back
            return true;
        }
        if (o.modal()) return true;
    }
    return false;
}

void UiSystem::fingerPointer(const PointerEvent& e) {
    // A further finger presses and lets go of what it touches (the driving buttons); menus, lists
    // and hovering follow the first finger only.
    const auto held = std::find_if(fingerPresses_.begin(), fingerPresses_.end(), [&](const auto& f) { return f.first == e.finger; });
    if (e.kind == PointerEvent::Kind::Move) {
        // A drag follows the finger even outside the widget's box, for as long as the widget is
        // usable and laid out.
        if (held != fingerPresses_.end() && held->second->usable())
            if (const UiNode* n = nodeOf(*held->second))
                engine_.guard(*held->second, "pointerDrag", [&] { held->second->pointerDrag(e.position, n->placed.box); });
        return;
    }
    if (e.kind == PointerEvent::Kind::Down) {
        if (openDropdown()) return;
        if (Selectable* s = selectableAt(e.position)) {
            fingerPresses_.emplace_back(e.finger, s);
            // The box is copied, because a handler that causes a new layout would leave a
            // reference into nodes_ dangling.
            const UiBox box = nodeOf(*s)->placed.box;
            engine_.guard(*s, "pointerDown", [&] { s->pointerDown(e.position, box); });
        }
        return;
    }
    if (held == fingerPresses_.end()) return;
    // The widget is read out before erase() invalidates the iterator, and the press is gone from
    // the list before its handler runs.
    Selectable* was = held->second;
    fingerPresses_.erase(held);
    if (was->usable()) {
        // Letting go counts as a click only if the widget is still what the pointer would reach;
        // otherwise it is told of a release without one.
        const bool over = selectableAt(e.position) == was;
        engine_.guard(*was, "click", [&] { was->pointerRelease(over); });
    }
}

void UiSystem::pointer(const PointerEvent& e) {
    if (e.finger != 0) {
        fingerPointer(e);
        return;
    }
    pointerAt_ = e.position;
    if (e.kind == PointerEvent::Kind::Move) {
        hovered_ = selectableAt(e.position);
        if (pressed_ && pressed_->usable())
            if (const UiNode* n = nodeOf(*pressed_))
                engine_.guard(*pressed_, "pointerDrag", [&] { pressed_->pointerDrag(e.position, n->placed.box); });
        return;
    }
    if (e.kind == PointerEvent::Kind::Down) {
        focusVisible_ = false;
        if (Dropdown* d = openDropdown()) {
            // An open list takes the next press: a pick, or a press elsewhere that closes it.
            const auto boxes = dropdownOptionBoxes(nodeOf(*d)->placed.box, static_cast<int>(d->options().size()), screen_.y);
            // Cleared before the handlers run, so that a list opened by the choice itself stays
            // open.
            open_ = nullptr;
            for (size_t i = 0; i < boxes.size(); ++i)
                if (boxes[i].contains(e.position)) {
                    engine_.guard(*d, "choose", [&] { d->choose(static_cast<int>(i)); });
                    return;
                }
            d->collapse();
            return;
        }
        pressed_ = selectableAt(e.position);
        if (pressed_) {
            const UiBox box = nodeOf(*pressed_)->placed.box;
            engine_.guard(*pressed_, "pointerDown", [&] { pressed_->pointerDown(e.position, box); });
        }
        return;
    }
    Selectable* was = pressed_;
    // Cleared first, so the release handler already sees no press under way and may hide or
    // destroy widgets.
    pressed_ = nullptr;
    if (was && was->usable()) {
        const bool over = selectableAt(e.position) == was;
        engine_.guard(*was, "click", [&] { was->pointerRelease(over); });
    }
}

void UiSystem::captureKeys(Component& owner, std::function<void(Key)> take) {
    capture_ = {&owner, std::move(take), engine_.time().frameCount};
}

void UiSystem::releaseKeys(const Component& owner) {
    if (capture_.owner == &owner) capture_ = {};
}

void UiSystem::giveCapturedKey() {
    // The key that started the wait is still down in this frame; without this check it would be
    // taken as the answer.
    if (engine_.time().frameCount == capture_.armedAt) return;
    Input& in = engine_.input();
    const auto key = in.firstKeyDown();
    if (!key) return;
    // A controller button comes with the menu key it stands for (B with Escape): both are the wait's.
    for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k)
        if (in.keyDown(static_cast<Key>(k))) in.consume(static_cast<Key>(k));
    const Capture c = capture_;  // `take` may end the capture or start another
    engine_.guard(*c.owner, "key", [&] { c.take(*key); });
}

// Keys are offered in a fixed order: overlays, a pending capture, an open list, then focus
// movement and Return. The capture is tested before keyboardNavigation, so it works with
// navigation switched off.
void UiSystem::navigate() {
    // A modal overlay keeps every key from the widgets under it; the back key is its own.
    if (overlayKeys()) return;
    if (capturingKeys()) {
        giveCapturedKey();
        return;
    }
    if (!def_.keyboardNavigation) return;
    Input& in = engine_.input();
    if (open_ && in.backPressed()) {
        if (Dropdown* d = openDropdown()) d->collapse();
        open_ = nullptr;
    }
    const auto usable = usableSelectables();
    int current = -1;
    for (size_t i = 0; i < usable.size(); ++i)
        if (usable[i].first == focus_) current = static_cast<int>(i);
    // The focused widget is hidden, unusable or shielded now, so the focus is dropped and Return
    // cannot press it.
    if (current < 0) focus_ = nullptr;
    if (usable.empty()) return;

    // Runs parallel to usable, so an index from spatialFocus() or cycleFocus() names the same
    // widget in both.
    std::vector<UiBox> boxes;
    for (const auto& u : usable) boxes.push_back(u.second);
    const struct {
        Key key;
        NavDirection dir;
    } arrows[] = {{Key::Left, NavDirection::Left}, {Key::Right, NavDirection::Right}, {Key::Up, NavDirection::Up}, {Key::Down, NavDirection::Down}};
    int next = current;
    bool moved = false;
    if (in.keyDown(Key::Tab)) {
        next = cycleFocus(static_cast<int>(usable.size()), current, in.key(Key::Shift) ? -1 : 1);
        moved = true;
    }
    for (const auto& a : arrows) {
        if (!arrowNavigation_ || !in.keyDown(a.key)) continue;
        moved = true;
        bool used = false;
        // The focused widget gets the arrow first; when it reports the key as used, the focus
        // stays put.
        if (focus_) engine_.guard(*focus_, "navigate", [&] { used = focus_->navigate(a.key); });
        // Starts from next, not current, so several keys down in one frame add up: Tab and then
        // Right moves on from where Tab landed.
        if (!used) next = spatialFocus(boxes, next, a.dir);
    }
    if (moved) {
        focusVisible_ = true;
        if (next >= 0) focus_ = usable[static_cast<size_t>(next)].first;
    }
    if (in.keyDown(Key::Return) && focus_) {
        focusVisible_ = true;
        // Kept in a local because the click may hide the widget, and release() then clears focus_
        // while the call is still running.
        Selectable* s = focus_;
        engine_.guard(*s, "click", [&] { s->click(); });
    }
}

void UiSystem::beginFrame() {
    // Without a window nothing is drawn, so the boxes matter only to pointer and key input.
    if (!window_ && pointerQueue_.empty() && !navigationKeyDown() && !capturingKeys()) return;
    layout();
    // Taken out of the member first, so events a handler queues wait for the next frame and do not
    // grow the list being walked.
    const auto events = std::move(pointerQueue_);
    pointerQueue_.clear();
    for (const PointerEvent& e : events) {
        if (!overlayPointer(e)) pointer(e);
        // A handler may show or hide widgets; the next event must see the boxes as they now are.
        layout();
    }
    navigate();
}

void UiSystem::render() {
    if (!window_) return;
    // Laid out again because the game's updates since the input phase may have moved, shown or
    // removed objects.
    layout();
    draw();
}

bool UiSystem::navigationKeyDown() const {
    const Input& in = engine_.input();
    for (Key k : {Key::Tab, Key::Return, Key::Escape, Key::Left, Key::Right, Key::Up, Key::Down})
        if (in.keyDown(k)) return true;
    // An open list counts as well, so that beginFrame() runs headless and navigate() can deal with
    // it.
    return open_ != nullptr;
}

void UiSystem::draw() {
    awaitFonts();
    ImGui::SetCurrentContext(imgui_);
    if (!fontTexture_) uploadFontAtlas();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // The background list lies behind all ImGui windows, so any window made with ImGui itself
    // shows over the game's UI.
    UiPainter painter(*ImGui::GetBackgroundDrawList(), fonts_, theme_);
    for (const UiNode& n : nodes_) {
        painter.setAlpha(n.alpha);
        if (n.alpha <= 0.0f) continue;
        for (const auto& c : n.object->components()) {
            auto* w = dynamic_cast<Widget*>(c.get());
            if (!w || !w->enabled()) continue;
            WidgetFrame f;
            f.box = n.placed.box;
            f.scale = n.placed.fontScale();
            auto* s = dynamic_cast<Selectable*>(w);
            f.hovered = s && s == hovered_ && s->usable();
            f.pressed = s && s->usable() &&
                        (s == pressed_ || std::any_of(fingerPresses_.begin(), fingerPresses_.end(), [&](const auto& p) { return p.second == s; }));
            f.focused = s && s == focus_ && focusVisible_;
            engine_.guard(*w, "draw", [&] { w->draw(painter, f); });
            if (f.focused) {
                // The ring sits outside the box and scales with it: at scale 2 it is 10 pixels out
                // with an 8 pixel stroke, while at 0.25 the stroke is held at 2 so it stays
                // visible.
                const float pad = 5.0f * f.scale;
                painter.rectOutline({f.box.min - vec2(pad), f.box.max + vec2(pad)}, theme_.color("focus"), theme_.buttonRadius * f.scale + pad,
                                    std::max(2.0f, 4.0f * f.scale));
            }
        }
    }
    // Drawn after all nodes, so the options cover widgets that come later in the order, including
    // those of higher canvases.
    if (Dropdown* d = openDropdown()) {
        const UiNode* n = nodeOf(*d);
        painter.setAlpha(n->alpha);
        const auto boxes = dropdownOptionBoxes(n->placed.box, static_cast<int>(d->options().size()), screen_.y);
        int hover = -1;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].contains(pointerAt_)) hover = static_cast<int>(i);
        WidgetFrame f;
        f.box = n->placed.box;
        f.scale = n->placed.fontScale();
        engine_.guard(*d, "draw", [&] { d->drawList(painter, f, screen_.y, hover); });
    }
    for (const Layer& o : overlays_) {
        // The painter still holds the alpha of the last node or list; overlays must not inherit
        // it.
        painter.setAlpha(1.0f);
        o.overlay->draw(painter, screen_);
    }
    ImGui::Render();
    // Built while the scene was being drawn; it goes on the window once the scene is resolved there.
    if (auto* render = engine_.find<RenderSystem>()) render->finishFrame();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The font atlas lives on the GPU from the first frame on; its CPU copy (tens of MB) can go.
    ImGuiIO& io = ImGui::GetIO();
    if (io.Fonts->TexPixelsAlpha8 || io.Fonts->TexPixelsRGBA32) {
        io.Fonts->ClearTexData();
        io.Fonts->ClearInputData();  // the glyphs are kept; what they were made from is not
        fonts_.releaseFileData();
    }
}

}  // namespace eng
