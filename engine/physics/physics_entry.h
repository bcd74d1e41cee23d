// One member of the physics world as the PhysicsWorld keeps it: a static collider, a trigger volume
// or a body with the colliders of its subtree, and the Bullet objects made for it. Internal to the
// physics module; components point at their entry while they are in the world.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace eng {

class GameObject;
class Rigidbody;

struct PhysicsEntry {
    enum class Kind { Static, Trigger, Body };

    Kind kind = Kind::Static;
    uint64_t serial = 0;            // creation order; names the entry in trigger overlaps
    GameObject* object = nullptr;   // whose world placement it follows
    Collider* collider = nullptr;   // Static, Trigger: its collider; Body: its first solid part
    Rigidbody* body = nullptr;      // Body: the body; Trigger: the body it moves with, if any
    std::vector<Collider*> parts;   // Body: the solid colliders of its shape

    // Declared in the order of their lifetimes: the Bullet object goes first, the shape data last.
    std::vector<ColliderShape> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> bullet;  // btCollisionObject, btGhostObject or btRigidBody
    bool inBullet = false;
    int group = 0;

    btTransform offset = btTransform::getIdentity();  // from the object's frame (no scale) to the Bullet object's
    vec3 lastPosition{0.0f};  // the object's world placement when last synced, to notice moves by code
    quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool placedByCode = false;  // moved by code before the current step (a dynamic body's is a teleport)
};

// The local inertia of `shape` carrying `mass` kilograms; a shapeless body gets that of a small ball.
btVector3 localInertia(const btCollisionShape& shape, float mass);

}  // namespace eng
