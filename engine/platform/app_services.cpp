#include "engine/platform/app_services.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/log.h"

extern char** environ;

namespace eng {

namespace {
bool spawnXdgOpen(const std::string& url) {
    pid_t pid = 0;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open hands over to the browser and exits; reap it without blocking the frame for long.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}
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
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
    return true;
}

bool AppServices::openLink(std::string_view url) {
    if (!isOpenableLink(url)) {
        log_.warning("refused to open link '" + std::string(url) + "': only plain http and https links are opened");
        return false;
    }
    const std::string link(url);
    const bool ok = launcher_ ? launcher_(link) : spawnXdgOpen(link);
    if (!ok) log_.error("could not start xdg-open for " + link);
    return ok;
}

bool AppServices::share(std::string_view title, std::string_view link) {
    if (!isOpenableLink(link)) {
        log_.warning("refused to share link '" + std::string(link) + "': only plain http and https links are shared");
        return false;
    }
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
