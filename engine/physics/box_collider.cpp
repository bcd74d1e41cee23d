#include "engine/physics/box_collider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/bullet_convert.h"

namespace eng {

void BoxCollider::setSize(vec3 metres) {
    size_ = metres;
    changed();
}

ColliderShape BoxCollider::makeShape(vec3 scale, const PhysicsWorld&, bool) const {
    const vec3 half = size_ * scale * 0.5f;
    const float smallest = std::min({half.x, half.y, half.z});
    if (!(smallest > 0.0f)) return ColliderShape::failed("has a zero or negative size");
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet keeps the margin inside the box; a thin box needs a thinner one to keep its shape.
    box->setMargin(std::min(0.04f, smallest * 0.25f));
    return ColliderShape::made(std::move(box));
}

void BoxCollider::reflect(Reflect<BoxCollider>& r) {
    reflectCollider(r);
    r.field("size", &BoxCollider::size_);
}

}  // namespace eng
