#include <emscripten.h>

#include <cmath>

#include "engine/app/device_tilt.h"

namespace eng {

std::optional<float> deviceTilt() {
    // browser_input.js keeps the latest orientation event's steering, or NaN before one.
    const double steer = EM_ASM_DOUBLE({ return Module.browserInput.steer(); });
    if (std::isnan(steer)) return std::nullopt;
    return static_cast<float>(steer);
}

}  // namespace eng
