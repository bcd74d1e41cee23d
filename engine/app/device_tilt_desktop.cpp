/*
 * Holds no state and queries nothing: every call returns the empty optional.
 */
#include "engine/app/device_tilt.h"

namespace eng {

std::optional<float> deviceTilt() { return std::nullopt; }

}  // namespace eng
