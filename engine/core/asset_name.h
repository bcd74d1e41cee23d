// Names of files that data files give (a texture, a template): relative paths that stay inside the
// assets folder. Every place where data names a file checks the name here before opening it.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// What is wrong with `name` as a file inside the assets folder, or empty when it is fine:
// an empty name, an absolute path, a ".." step, a backslash or a NUL byte are refused.
std::string assetNameFault(std::string_view name);
// As assetNameFault, as a DataError at `where` (the JSON location of the name).
void checkAssetName(std::string_view name, const std::string& where);

}  // namespace eng
