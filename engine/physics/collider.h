// The base of every collider: a shape placed at its object's world placement and lossy scale. A
// collider belongs to the nearest Rigidbody on its object or its ancestors when it enters the world;
// without one it is static. A trigger collider is a volume that reports overlaps instead of colliding.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class btCollisionShape;

namespace eng {

class PhysicsWorld;
class Rigidbody;
struct PhysicsEntry;

// A collision shape built for one collider, with the data it reads from (declared first, so that it
// outlives the shape).
struct ColliderShape {
    std::shared_ptr<const void> data;
    std::unique_ptr<btCollisionShape> shape;
    std::string error;  // why no shape could be made; empty when `shape` is set

    static ColliderShape made(std::unique_ptr<btCollisionShape> s, std::shared_ptr<const void> d = nullptr);
    static ColliderShape failed(std::string why);
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    vec3 center() const { return center_; }  // metres in the object's own frame, scaled with it
    void setCenter(vec3 c);
    float friction() const { return friction_; }  // Coulomb coefficient; a body takes its first collider's
    void setFriction(float f);
    float restitution() const { return restitution_; }  // 0 no bounce, 1 elastic
    void setRestitution(float r);

    // The body this collider is part of, or nullptr (static, a trigger of its own, or out of the world).
    Rigidbody* attachedRigidbody() const { return owner_; }
    // Whether it takes part in the world now: a hidden object or a bad shape leaves it out.
    bool inWorld() const;

    // The shape at `scale` (the object's lossy scale, every axis positive), centred on its own origin.
    // `convexOnly`: the shape is a part of a dynamic body, which Bullet can move only with convex parts.
    virtual ColliderShape makeShape(vec3 scale, const PhysicsWorld& world, bool convexOnly) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    template <class T>
    static void reflectCollider(Reflect<T>& r) {
        r.field("isTrigger", &Collider::isTrigger_)
            .field("center", &Collider::center_)
            .field("friction", &Collider::friction_)
            .field("restitution", &Collider::restitution_);
    }
    // A field that shapes the collider changed: it is rebuilt before the next physics step.
    void changed();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    vec3 center_{0.0f};
    float friction_ = 0.6f;
    float restitution_ = 0.0f;

    PhysicsWorld* world_ = nullptr;  // set while registered
    PhysicsEntry* entry_ = nullptr;  // its own entry: a static collider or a trigger volume
    Rigidbody* owner_ = nullptr;     // the body it belongs to (a solid part or a trigger that follows it)
    bool inBody_ = false;            // a solid part of `owner_`'s shape in the world
    bool dirty_ = false;
};

}  // namespace eng
