// Where the game keeps its saved data on this machine: the data folder and the files in it.
// Free functions; the app resolves the folder once at start (a --data-dir option overrides it).
#pragma once

#include <string>

namespace eng {

inline constexpr const char* kPrefsFileName = "prefs.sqlite";  // the saved store, inside the data folder
// In the browser: the folder of the page's file system that is kept in IndexedDB.
inline constexpr const char* kBrowserDataDir = "/data";

// The data folder from the two environment values (either may be null or empty):
// `xdgDataHome`/tarvolt when it is an absolute path (the XDG rule ignores relative ones),
// else `home`/.local/share/tarvolt, else an empty string (no usable place).
std::string dataDirFrom(const char* xdgDataHome, const char* home);

// The data folder from $XDG_DATA_HOME and $HOME; when both are unusable, the home folder of the
// user's account, and as the last resort "./tarvolt-data" beside the working directory. In the
// browser always kBrowserDataDir.
std::string defaultDataDir();

// Creates `path` and every missing parent. True when `path` is a directory afterwards;
// false (never an exception) for an empty path, a path through a regular file or a denied folder.
bool ensureDir(const std::string& path);

// <dataDir>/prefs.sqlite
std::string prefsFilePath(const std::string& dataDir);

}  // namespace eng
