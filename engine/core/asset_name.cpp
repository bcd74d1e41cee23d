/*
 * Checks a file name as text alone, without touching the disk: assetNameFault returns the first
 * fault it meets, and checkAssetName throws when that text is not empty.
 */
#include "engine/core/asset_name.h"

#include "engine/core/reflect.h"

namespace eng {

std::string assetNameFault(std::string_view name) {
    if (name.empty()) return "an empty file name";
    if (name.front() == '/') return "an absolute path";
    if (name.find('\\') != std::string_view::npos) return "a backslash in the name";
    if (name.find('\0') != std::string_view::npos) return "a NUL byte in the name";
    for (size_t from = 0; from <= name.size();) {
        // The last step has no '/' after it, so it ends with the name: "a/.." is refused, while
        // "a..b" passes.
        const size_t slash = std::min(name.find('/', from), name.size());
        if (name.substr(from, slash - from) == "..") return "a '..' step out of its folder";
        from = slash + 1;
    }
    return {};
}

void checkAssetName(std::string_view name, const std::string& where) {
    if (const std::string fault = assetNameFault(name); !fault.empty())
        throw DataError(where, "'" + std::string(name) + "' is not a file inside the assets (" + fault + ")");
}

}  // namespace eng
