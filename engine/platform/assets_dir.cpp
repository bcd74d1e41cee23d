/*
 * Finds the data folder by building an ordered list of candidates from the executable's path and
 * taking the first that holds a known file. runningExecutable() supplies that path, and its empty
 * result on failure leaves the source folder as the one candidate.
 */
#include "engine/platform/assets_dir.h"

#include <system_error>

namespace eng {

std::vector<std::filesystem::path> assetsDirCandidates(const std::filesystem::path& executable,
                                                       const std::filesystem::path& sourceAssets) {
    std::vector<std::filesystem::path> out;
    if (!executable.empty()) {
        const std::filesystem::path dir = executable.parent_path();
        // For /opt/game/bin/app this gives /opt/game/share/tarvolt/assets; lexically_normal()
        // folds the ".." in the text alone, without looking at the disk.
        out.push_back((dir / ".." / "share" / "tarvolt" / "assets").lexically_normal());
        out.push_back((dir / "assets").lexically_normal());
    }
    out.push_back(sourceAssets.lexically_normal());
    return out;
}

std::string findAssetsDir(const std::filesystem::path& executable, const std::filesystem::path& sourceAssets,
                          const std::string& probe) {
    for (const auto& dir : assetsDirCandidates(executable, sourceAssets)) {
        std::error_code ec;
        // With the error_code overload a folder that cannot be examined counts as a miss instead
        // of throwing.
        if (std::filesystem::is_regular_file(dir / probe, ec)) return dir.string();
    }
    return sourceAssets.lexically_normal().string();
}

std::filesystem::path runningExecutable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

}  // namespace eng
