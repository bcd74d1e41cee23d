// Small rules of the game's camera behaviours, pure so they are tested without a scene.
#pragma once

#include "engine/core/math.h"

namespace game {

// The world rotation whose forward axis (+z) points from `from` at `to`, with world up as up; the
// identity when the points coincide, and a turn about x when looking straight up or down.
eng::quat lookRotation(eng::vec3 from, eng::vec3 to);

// `point` turned by `degrees` about the axis `axis` through `centre` (left-handed: positive turns
// +z towards +x about +y).
eng::vec3 orbitPoint(eng::vec3 point, eng::vec3 centre, eng::vec3 axis, float degrees);

}  // namespace game
