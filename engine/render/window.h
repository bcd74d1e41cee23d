// The game window with its OpenGL 3.3 core context (SDL2 + libepoxy), or in the browser the page's
// canvas with WebGL 2. Owned by the app, made before the GL renderer and the UI, which draw into its
// back buffer; present() shows a frame.
// The UI layer reads sdlWindow() and glContext() to start its back ends.
#pragma once

#include "engine/core/log.h"

#include <SDL.h>
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct WindowDef {
    std::string title = "Tarvolt";
    int width = 1280;         // screen coordinates (points); pixels are drawableSize()
    int height = 720;
    bool resizable = true;
    bool highDpi = true;      // a full-resolution back buffer on high-DPI screens
    bool fullscreen = false;  // borderless at the desktop resolution
    bool vsync = true;        // wait for the display's refresh on present
};

class Window {
public:
    struct Created {
        std::unique_ptr<Window> window;  // null on failure
        std::string error;               // why, and what to do about it (no display, no GL 3.3)
    };

    // Opens the window and makes its context current. Never aborts: failures come back in `error`.
    static Created create(const WindowDef& def, Log& log);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_GLContext glContext() const { return context_; }

    glm::ivec2 size() const;          // screen coordinates
    glm::ivec2 drawableSize() const;  // pixels of the back buffer: the renderer's viewport
    float pixelScale() const;         // drawable pixels per screen coordinate (2 on a retina screen)

    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }
    bool fullscreen() const;
    // False, after a warning line, when the driver refuses (virtual displays have no swap control);
    // vsync() then tells what is in effect.
    bool setVsync(bool on);
    bool vsync() const { return vsync_; }

    // Window keys the app forwards: F11 toggles fullscreen. True when the event was used.
    bool handleEvent(const SDL_Event& event);

    // Hooks run in the order added, after the 3D pass and the UI, just before the swap
    // (overlays, screenshots); the id removes one again.
    int addPreSwapHook(std::function<void()> hook);
    void removePreSwapHook(int id);
    void present();  // runs the hooks, then swaps the back buffer to the screen

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool vsync_ = false;
    Log* log_ = nullptr;
    std::vector<std::pair<int, std::function<void()>>> hooks_;
    int nextHookId_ = 1;
};

}  // namespace eng
