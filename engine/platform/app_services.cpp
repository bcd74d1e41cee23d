/*
 * Vets links before they leave the game and passes opening, sharing and screen saver requests on
 * to SDL. openLink and share both ask isOpenableLink first; a refused link is logged and changes
 * nothing. Sharing and the screen saver also need SDL's video subsystem, and without it the
 * request is only remembered.
 */
#include "engine/platform/app_services.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/log.h"

namespace eng {

namespace {
// SDL starts the desktop's opener (xdg-open) directly with the link as its one argument, never
// through a shell, and reaps it.
bool sdlOpenUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }
}  // namespace

bool isOpenableLink(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == '-') return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up pass instead of comparing as negative numbers
    // below 0x20.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
    return true;
}

DeviceKind thisDeviceKind() {
#ifdef __EMSCRIPTEN__
    const int phone = EM_ASM_INT({
        return window.matchMedia && matchMedia('(pointer: coarse)').matches && !matchMedia('(hover: hover)').matches ? 1 : 0;
    });
    return phone ? DeviceKind::Phone : DeviceKind::Desktop;
#else
    return DeviceKind::Desktop;
#endif
}

bool AppServices::openLink(std::string_view url) {
    if (!isOpenableLink(url)) {
        log_.warning("refused to open link '" + std::string(url) + "': only plain http and https links are opened");
        return false;
    }
    // SDL needs a terminated string, which a view does not promise.
    const std::string link(url);
    const bool ok = launcher_ ? launcher_(link) : sdlOpenUrl(link);
    if (!ok) log_.error("could not open " + link + " in the browser: " + SDL_GetError());
    return ok;
}

bool AppServices::share(std::string_view title, std::string_view link) {
    if (!isOpenableLink(link)) {
        log_.warning("refused to share link '" + std::string(link) + "': only plain http and https links are shared");
        return false;
    }
    // Kept before the video check, so a headless run can still read it through sharedText.
    shared_ = std::string(title) + " " + std::string(link);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (SDL_SetClipboardText(shared_.c_str()) != 0) {
        log_.error(std::string("could not put the share text on the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

void AppServices::setKeepScreenAwake(bool on) {
    keepAwake_ = on;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (on)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

}  // namespace eng
