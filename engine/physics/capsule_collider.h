// A capsule collider: a cylinder with round caps along one axis of the object (`direction` 0 x, 1 y,
// 2 z); `height` is the full length including both caps, in metres before the object's scale.
#pragma once

#include "engine/physics/collider.h"

namespace eng {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float metres);
    float height() const { return height_; }
    void setHeight(float metres);
    int direction() const { return direction_; }
    void setDirection(int axis);

    ColliderShape makeShape(vec3 scale, const PhysicsWorld& world, bool convexOnly) const override;
    static void reflect(Reflect<CapsuleCollider>& r);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace eng
