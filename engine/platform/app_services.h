// Application services of the platform: quitting, opening a web link, keeping the screen awake,
// the kind of device and the target frame rate. Owned by the engine context.
#pragma once

#include <string>
#include <string_view>

namespace eng {

class Log;

enum class DeviceKind { Desktop, Phone };

// What this device is: in the browser a phone or tablet by its touch screen without a hovering
// pointer; a desktop otherwise.
DeviceKind thisDeviceKind();

// Whether `url` may be handed to the system's browser: http or https, a host, and no characters
// that a launcher could read as options or controls.
bool isOpenableLink(std::string_view url);

class AppServices {
public:
    explicit AppServices(Log& log, DeviceKind kind = DeviceKind::Desktop) : log_(log), kind_(kind) {}

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Opens an http(s) link with SDL_OpenURL (xdg-open, started directly, never through a shell); any other
    // link is refused with a log line. Returns whether the browser was started.
    bool openLink(std::string_view url);
    // Tests replace the launcher to see what would be opened.
    void setLauncherForTests(bool (*launch)(const std::string& url)) { launcher_ = launch; }

    // Shares the game: "title link" goes on the system clipboard for the player to paste, and
    // `sharedText()` keeps it. Only an openable link is shared (see isOpenableLink). Without a
    // video subsystem (headless) there is no clipboard: the text is kept and false returned.
    bool share(std::string_view title, std::string_view link);
    const std::string& sharedText() const { return shared_; }

    void setKeepScreenAwake(bool on);
    bool keepScreenAwake() const { return keepAwake_; }
    DeviceKind deviceKind() const { return kind_; }
    // Frames per second the main loop aims at; 0 or less leaves it to vsync.
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

private:
    Log& log_;
    DeviceKind kind_;
    bool quitRequested_ = false;
    bool keepAwake_ = false;
    int targetFrameRate_ = 0;
    std::string shared_;
    bool (*launcher_)(const std::string& url) = nullptr;
};

}  // namespace eng
