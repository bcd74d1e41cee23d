/*
 * Derives world placement by walking up the parent chain on each call. Nothing is cached, so a
 * moved parent shows at once in its children, at a cost that grows with depth.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace eng {

mat4 Transform::localToWorld() const {
    // A point is scaled first, then rotated, then moved: unrotated, (1,0,0) with scale 2 and
    // position (5,0,0) lands at (7,0,0).
    mat4 local = glm::translate(mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(mat4(1.0f), localScale_);
    if (const GameObject* p = owner_.parent()) return p->transform().localToWorld() * local;
    return local;
}

vec3 Transform::position() const {
    if (const GameObject* p = owner_.parent()) return p->transform().transformPoint(localPosition_);
    return localPosition_;
}

quat Transform::rotation() const {
    if (const GameObject* p = owner_.parent()) return glm::normalize(p->transform().rotation() * localRotation_);
    return localRotation_;
}

// Multiplies axis by axis and ignores rotations, so the skew of a rotated child under an unevenly
// scaled parent is not expressed.
vec3 Transform::lossyScale() const {
    if (const GameObject* p = owner_.parent()) return p->transform().lossyScale() * localScale_;
    return localScale_;
}

void Transform::setPosition(vec3 world) {
    if (const GameObject* p = owner_.parent())
        localPosition_ = vec3(glm::inverse(p->transform().localToWorld()) * vec4(world, 1.0f));
    else
        localPosition_ = world;
}

void Transform::setRotation(quat world) {
    if (const GameObject* p = owner_.parent())
        localRotation_ = glm::normalize(glm::inverse(p->transform().rotation()) * world);
    else
        localRotation_ = glm::normalize(world);
}

void Transform::setPositionAndRotation(vec3 world, quat worldRotation) {
    setPosition(world);
    setRotation(worldRotation);
}

}  // namespace eng
