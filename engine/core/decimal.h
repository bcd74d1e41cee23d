// Decimal numbers as people write them in options and input scripts: "0.02", "5", "-1.5", "1e-3".
// Hexadecimal floats, infinities, NaN and anything after the number are refused, so that a value
// the reader never meant cannot slip into a fixed frame length or a script time.
#pragma once

#include <optional>
#include <string_view>

namespace eng {

// The finite number `text` spells in full, or nothing.
std::optional<double> parseDecimal(std::string_view text);

}  // namespace eng
