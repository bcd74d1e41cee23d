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
    if (entry_) return entry_->inBullet;
    return inBody_ && owner_ && owner_->inWorld();
}

void Collider::changed() {
    if (world_) world_->markDirty(*this);
}

void Collider::OnEnable() {
    if (world_) {
        world_->markDirty(*this);
        return;
    }
    if (auto* world = engine().find<PhysicsWorld>()) {
        world->enlist(*this);
        return;
    }
    if (!engine().log().contains("no PhysicsWorld"))
        engine().log().error(gameObject().path() + ": " + className() + " finds no PhysicsWorld in this engine; colliders and bodies stay out of physics");
}

void Collider::OnDisable() {
    if (world_) world_->withdraw(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->forget(*this);
}

}  // namespace eng
