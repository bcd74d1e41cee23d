/*
 * Ties a collider's life cycle and field changes to the physics world through world_, which is
 * null while the collider is unregistered. Setters only store and mark; the shape itself is made
 * later through makeShape().
 */
#include "engine/physics/collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/engine.h"
#include "engine/physics/physics_entry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {

ColliderShape ColliderShape::made(std::unique_ptr<btCollisionShape> s, std::shared_ptr<const void> d) {
    ColliderShape out;
    out.data = std::move(d);
    out.shape = std::move(s);
    return out;
}

ColliderShape ColliderShape::failed(std::string why) {
    ColliderShape out;
    out.error = std::move(why);
    return out;
}

Collider::Collider() = default;

Collider::~Collider() {
    // Covers a collider destroyed while still registered, so the world is told before the pointer
    // dies.
    if (world_) world_->forget(*this);
}

void Collider::setTrigger(bool on) {
    isTrigger_ = on;
    changed();
}

void Collider::setCenter(vec3 c) {
    center_ = c;
    changed();
}

void Collider::setFriction(float f) {
    friction_ = f;
    changed();
}

void Collider::setRestitution(float r) {
    restitution_ = r;
    changed();
}

bool Collider::inWorld() const {
    // A collider with its own entry answers from that entry, even if it also has an owner.
    // Otherwise it counts only as a solid part of a body that is itself in the world.
    if (entry_) return entry_->inBullet;
    return inBody_ && owner_ && owner_->inWorld();
}

void Collider::changed() {
    if (world_) world_->markDirty(*this);
}

void Collider::OnEnable() {
    // A collider that is already registered is only marked for an update; enlisting is for the
    // first time.
    if (world_)
        world_->markDirty(*this);
    else if (auto* world = physicsWorldFor(*this))
        world->enlist(*this);
}

void Collider::OnDisable() {
    if (world_) world_->withdraw(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->forget(*this);
}

}  // namespace eng
