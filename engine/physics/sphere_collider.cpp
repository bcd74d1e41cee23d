/*
 * Makes the Bullet sphere for a collider from its radius and the object's scale.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace eng {

void SphereCollider::setRadius(float metres) {
    radius_ = metres;
    changed();
}

ColliderShape SphereCollider::makeShape(vec3 scale, const PhysicsWorld&, bool) const {
    // Radius 0.5 at scale (1, 3, 2) gives 1.5.
    const float r = radius_ * std::max({scale.x, scale.y, scale.z});
    // The negated test refuses a NaN radius as well.
    if (!(r > 0.0f)) return ColliderShape::failed("has a zero or negative radius");
    return ColliderShape::made(std::make_unique<btSphereShape>(r));
}

void SphereCollider::reflect(Reflect<SphereCollider>& r) {
    reflectCollider(r);
    r.field("radius", &SphereCollider::radius_);
}

}  // namespace eng
