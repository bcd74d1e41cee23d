// Placement of a game object: local position, rotation and scale relative to its parent, and
// the world placement derived from the parent chain. Owned by its GameObject.
#pragma once

#include "engine/core/math.h"

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    // Local placement, relative to the parent (or the world for a root object).
    vec3 localPosition() const { return localPosition_; }
    quat localRotation() const { return localRotation_; }
    vec3 localScale() const { return localScale_; }
    void setLocalPosition(vec3 p) { localPosition_ = p; }
    void setLocalRotation(quat q) { localRotation_ = glm::normalize(q); }
    void setLocalScale(vec3 s) { localScale_ = s; }

    // World placement.
    mat4 localToWorld() const;
    vec3 position() const;
    quat rotation() const;
    vec3 lossyScale() const;
    void setPosition(vec3 world);
    void setRotation(quat world);
    void setPositionAndRotation(vec3 world, quat worldRotation);

    vec3 forward() const { return rotation() * vec3(0, 0, 1); }
    vec3 right() const { return rotation() * vec3(1, 0, 0); }
    vec3 up() const { return rotation() * vec3(0, 1, 0); }
    vec3 transformPoint(vec3 local) const { return vec3(localToWorld() * vec4(local, 1.0f)); }
    void translate(vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Turns about the object's own axes by Euler degrees.
    void rotateLocal(vec3 degrees) { setLocalRotation(localRotation_ * eulerDegrees(degrees)); }

    GameObject& gameObject() const { return owner_; }

private:
    GameObject& owner_;
    vec3 localPosition_{0.0f};
    quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 localScale_{1.0f};
};

}  // namespace eng
