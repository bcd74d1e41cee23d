// A sphere collider: `radius` metres, scaled by the largest axis of the object's scale, around `center`.
#pragma once

#include "engine/physics/collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float metres);

    ColliderShape makeShape(vec3 scale, const PhysicsWorld& world, bool convexOnly) const override;
    static void reflect(Reflect<SphereCollider>& r);

private:
    float radius_ = 0.5f;
};

}  // namespace eng
