// Reading data files as JSON: the one way every loader parses a file, so that each fault of the
// text (a syntax error, a number beyond a double, nesting past kMaxJsonDepth, a file too large)
// is a DataError located "line L, column C" and never an exception of the JSON library.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/reflect.h"

namespace eng {

class Log;

inline constexpr int kMaxJsonDepth = 256;                     // arrays and objects inside one another
inline constexpr std::size_t kMaxJsonBytes = 64u << 20;       // a data file larger than this is a mistake

// `text` parsed as JSON; a fault throws DataError. Nesting is bounded while parsing, so a deep
// document is refused before any of it is built.
json parseJsonText(std::string_view text);
// The file at `path` parsed as JSON; an unreadable file is a DataError with an empty location.
json parseJsonFile(const std::string& path);

// The one error line of a data fault: "path: location: problem".
std::string dataErrorLine(const std::string& path, const DataError& e);

// The file at `path` parsed as JSON, or nothing after its one error line in `log`: for a data file
// read outside the loaders (which report their faults the same way), such as a check at start.
std::optional<json> readDataFile(const std::string& path, Log& log);

}  // namespace eng
