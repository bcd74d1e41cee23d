// Where the game reads its data (scenes/, templates/ ...) when no --assets option says: found
// relative to the executable, so an installed game works from any prefix and a build tree from
// the sources. Free functions; the app resolves the folder once at start.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// The folders to try, in order, for the executable at `executable` (an absolute path):
//   <exe dir>/../share/tarvolt/assets  the layout of `cmake --install` under any prefix
//   <exe dir>/assets                   a game unpacked into one folder
//   `sourceAssets`                     the source tree's data, for an executable in a build folder
std::vector<std::filesystem::path> assetsDirCandidates(const std::filesystem::path& executable,
                                                       const std::filesystem::path& sourceAssets);

// The first candidate holding `probe` (a file relative to the data folder, e.g. the first scene),
// normalised; `sourceAssets` when none does, so that the missing file is reported from there.
// An empty `executable` (it could not be read) skips straight to `sourceAssets`.
std::string findAssetsDir(const std::filesystem::path& executable, const std::filesystem::path& sourceAssets,
                          const std::string& probe);

// The running executable's own path from /proc/self/exe (symbolic links resolved), or empty.
std::filesystem::path runningExecutable();

}  // namespace eng
