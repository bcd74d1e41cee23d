#include "engine/platform/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {
constexpr const char* kAppFolder = "tarvolt";

bool usable(const char* value) { return value != nullptr && value[0] != '\0'; }
}  // namespace

std::string dataDirFrom(const char* xdgDataHome, const char* home) {
    // A relative value falls through to `home`: "data" with home "/home/u" gives
    // /home/u/.local/share/tarvolt.
    if (usable(xdgDataHome) && xdgDataHome[0] == '/')
        return (std::filesystem::path(xdgDataHome) / kAppFolder).string();
    if (usable(home)) return (std::filesystem::path(home) / ".local" / "share" / kAppFolder).string();
    return {};
}

std::string defaultDataDir() {
#ifdef __EMSCRIPTEN__
    // The page mounts the browser's persistent storage here before the game starts (web/shell.js).
    return kBrowserDataDir;
#endif
    std::string dir = dataDirFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!dir.empty()) return dir;
    // Services and sandboxes sometimes run without $HOME; the account database still knows it.
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr) dir = dataDirFrom(nullptr, pw->pw_dir);
    return dir.empty() ? std::string("./tarvolt-data") : dir;
}

bool ensureDir(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The final state decides, not the result of create_directories(), which is false also when
    // the folder already existed.
    return std::filesystem::is_directory(path, ec);
}

std::string prefsFilePath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / kPrefsFileName).string();
}

}  // namespace eng
