/*
 * Opens an SDL window with an OpenGL context and runs its life up to the swap of each frame.
 * Creation goes in a fixed order: video subsystem, GL attributes, window, context, version check,
 * vsync; a failing step before vsync returns a message instead of a window. A partly built Window
 * cleans up after itself, because its destructor skips whatever was never made. After that the
 * methods work on the SDL handles directly, while the vsync flag and the hook list are the state
 * kept here.
 */
#include "engine/render/window.h"

#include "engine/render/gl_api.h"

#include <algorithm>
#include <cstdlib>

namespace eng {

namespace {

constexpr const char* kHeadlessHint =
    "a display is needed to open the game window: run the program under `xvfb-run -a <program>` "
    "for a virtual display, or pass --headless to run without a window";

std::string sdlError() {
    const char* e = SDL_GetError();
    return (e && *e) ? e : "unknown SDL error";
}

}  // namespace

// The video subsystem is started before a Window exists, so a failure there returns with nothing
// to release. Once `win` is constructed, its destructor does the matching quit on every early
// return.
Window::Created Window::create(const WindowDef& def, Log& log) {
    Created out;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        out.error = "cannot open a window (" + sdlError() + "): " + kHeadlessHint;
        return out;
    }
#ifdef __EMSCRIPTEN__
    // OpenGL ES 3.0 is WebGL 2 in the page's canvas.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    // SDL reads these attributes when it creates the window and the context, so they must all be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Antialiasing happens in the renderer's offscreen target, only at the quality that wants it.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Sizes below 64 are raised to it, so a zero or negative setting still asks for a usable
    // window.
    const int w = std::max(def.width, 64), h = std::max(def.height, 64);

    std::unique_ptr<Window> win(new Window());
    win->log_ = &log;
    win->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win->window_) {
        // The display hint is added only when both variables are unset or empty; with a display
        // named, SDL's own error stands alone.
        const bool noDisplay = !(display && *display) && !(wayland && *wayland);
        out.error = "cannot open a window (" + sdlError() + ")" + (noDisplay ? std::string(": ") + kHeadlessHint : "");
        return out;  // the destructor of `win` releases the video subsystem
    }
    win->context_ = SDL_GL_CreateContext(win->window_);
#ifdef __EMSCRIPTEN__
    if (!win->context_) {
        out.error = "WebGL 2 is needed but this browser offers no such context (" + sdlError() +
                    "): use a current browser with hardware acceleration or WebGL enabled";
        return out;
    }
#else
    // SDL leaves a new context current, which epoxy_gl_version() needs; the null test comes first
    // so that it is not asked without one. It returns major * 10 + minor, so 3.1 gives 31, fails
    // against 33 and is printed as "only 3.1".
    if (!win->context_ || epoxy_gl_version() < 33) {
        out.error = "OpenGL 3.3 core is needed but the driver offers " +
                    (win->context_ ? "only " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10)
                                   : "no such context (" + sdlError() + ")") +
                    ": update the graphics driver, set LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer, "
                    "or pass --headless";
        return out;
    }
#endif
    SDL_GL_MakeCurrent(win->window_, win->context_);
    log.info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The swap interval belongs to the current context, so this has to follow its creation. A
    // refusal leaves a warning and the window is still returned.
    win->setVsync(def.vsync);
    out.window = std::move(win);
    return out;
}

// Teardown runs in reverse order of creation: the context goes before its window, and the
// subsystem is released last.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    glm::ivec2 s;
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 s;
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

// A 1280-wide window with a 2560-pixel back buffer gives 2. A width of zero gives 1 rather than
// dividing by it.
float Window::pixelScale() const {
    const glm::ivec2 s = size(), d = drawableSize();
    return s.x > 0 ? float(d.x) / float(s.x) : 1.0f;
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log_->warning("cannot " + std::string(on ? "enter" : "leave") + " fullscreen: " + sdlError());
}

// SDL's desktop fullscreen value contains the plain fullscreen bit, so either fullscreen mode
// counts as on.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool Window::setVsync(bool on) {
    // A display without swap control (a virtual one) refuses both; off is then what it already does.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && SDL_GL_GetSwapInterval() != (on ? 1 : 0)) {
        log_->warning(std::string("cannot turn vsync ") + (on ? "on" : "off") + ": " + sdlError());
        return false;
    }
    // Reached only when the setting is in effect; a refusal returns earlier and leaves the
    // previous value in place.
    vsync_ = on;
    return true;
}

bool Window::handleEvent(const SDL_Event& event) {
    // Key repeats are ignored so that holding F11 toggles once, and the window ID keeps keys meant
    // for another window out.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0 &&
        event.key.windowID == SDL_GetWindowID(window_)) {
        toggleFullscreen();
        return true;
    }
    return false;
}

// Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer hook.
int Window::addPreSwapHook(std::function<void()> hook) {
    hooks_.emplace_back(nextHookId_, std::move(hook));
    return nextHookId_++;
}

void Window::removePreSwapHook(int id) {
    std::erase_if(hooks_, [id](const auto& h) { return h.first == id; });
}

// The loop walks `hooks_` itself, so a hook must not add or remove hooks while it runs.
void Window::present() {
    for (auto& [id, hook] : hooks_) hook();
    SDL_GL_SwapWindow(window_);
}

}  // namespace eng
