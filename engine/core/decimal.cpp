#include "engine/core/decimal.h"

#include <charconv>
#include <cmath>

namespace eng {

std::optional<double> parseDecimal(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    // from_chars in the general format takes no hexadecimal and no leading '+' or blanks, but it
    // does take "inf" and "nan": those go with the finiteness check.
    const auto [p, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || p != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace eng
