/*
 * Turns radius, full height and axis into a Bullet capsule at the object's scale; the setters
 * store their value and request a rebuild.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace eng {

void CapsuleCollider::setRadius(float metres) {
    radius_ = metres;
    changed();
}

void CapsuleCollider::setHeight(float metres) {
    height_ = metres;
    changed();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = axis;
    changed();
}

ColliderShape CapsuleCollider::makeShape(vec3 scale, const PhysicsWorld&, bool) const {
    if (direction_ < 0 || direction_ > 2) return ColliderShape::failed("has direction " + std::to_string(direction_) + " (0, 1 or 2 expected)");
    // The two axes across the capsule: direction 1 gives a = 2 and b = 0.
    const int a = (direction_ + 1) % 3, b = (direction_ + 2) % 3;
    // The cross-section must stay round, so the larger of the two scales sets the radius.
    const float r = radius_ * std::max(scale[a], scale[b]);
    const float h = height_ * scale[direction_];
    // Written as negated comparisons so that NaN is rejected too.
    if (!(r > 0.0f) || !(h >= 0.0f)) return ColliderShape::failed("has a zero or negative radius or height");
    // Bullet wants the length between the cap centres: height 2 and radius 0.5 give 1. A height
    // below the diameter gives 0, which is a sphere.
    const float cylinder = std::max(0.0f, h - 2.0f * r);
    std::unique_ptr<btCollisionShape> shape;
    if (direction_ == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (direction_ == 1)
        shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else
        shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return ColliderShape::made(std::move(shape));
}

void CapsuleCollider::reflect(Reflect<CapsuleCollider>& r) {
    reflectCollider(r);
    r.field("radius", &CapsuleCollider::radius_).field("height", &CapsuleCollider::height_).field("direction", &CapsuleCollider::direction_);
}

}  // namespace eng
