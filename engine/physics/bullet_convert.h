// Conversions between the engine's GLM maths and Bullet's types, used only at the physics boundary.
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/math.h"

namespace eng {

inline btVector3 toBt(vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(vec3 position, quat rotation) { return btTransform(toBt(rotation), toBt(position)); }

inline vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline quat toGlm(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace eng
