// The error of content at run time (a missing tagged object, an index beyond a list). Raised by
// checked accessors; the engine catches it at the callback boundary and logs one line.
#pragma once

#include <iterator>
#include <stdexcept>
#include <string>

namespace eng {

class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

// Element `i` of `v`, or a ContentError naming `what` when `i` is outside the list.
template <class Vec>
auto& at(Vec& v, long long i, const char* what = "list") {
    const size_t n = std::size(v);
    if (i < 0 || static_cast<unsigned long long>(i) >= n)
        throw ContentError(std::string("index ") + std::to_string(i) + " beyond " + what + " of size " + std::to_string(n));
    return v[static_cast<size_t>(i)];
}

}  // namespace eng
