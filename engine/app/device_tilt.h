// The tilt of the device itself, for the tilt controls: in the browser the device's orientation
// (the page asks for the permission some browsers want on the first tap); on the desktop none (a
// controller's tilt sensor serves there, see SdlInput).
#pragma once

#include <optional>

namespace eng {

// -1 full left to 1 full right, as the player turns the phone like a wheel in landscape (30 degrees
// is full lock); nothing on a device that reports no orientation.
std::optional<float> deviceTilt();

}  // namespace eng
