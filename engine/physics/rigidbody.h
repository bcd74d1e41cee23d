// A body of the physics world: its object and the colliders of its subtree (down to another
// Rigidbody) move as one. Dynamic bodies are moved by physics and written back to their transform
// after each step; kinematic ones follow their transform. Moving a dynamic body's transform by code,
// or moving its parent, places the body there with its velocity kept: a body made a child of a
// moving platform rides along, and taken off again keeps its world placement.
//
// Switching kinematic on keeps the body where it is and drops its velocity; switching it off again
// starts it at rest. Velocity changes of a kinematic body are ignored. A hidden body leaves the world
// and comes back at rest when shown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class btRigidBody;

namespace eng {

class BodyListener;
class PhysicsWorld;
struct PhysicsEntry;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }  // kilograms; a dynamic body needs more than 0
    void setMass(float kg);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    float drag() const { return drag_; }  // 1/s: velocity decays as e^(-drag t)
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }  // 1/s, as drag for the spin
    void setAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    vec3 centerOfMass() const { return centerOfMass_; }  // metres in the object's frame
    void setCenterOfMass(vec3 local);

    vec3 velocity() const;  // metres per second, world frame
    void setVelocity(vec3 v);
    vec3 angularVelocity() const;  // radians per second, world frame
    void setAngularVelocity(vec3 w);
    vec3 pointVelocity(vec3 worldPoint) const;

    // Forces act over the next physics step (call them from FixedUpdate); impulses change the velocity
    // at once. All are ignored for a kinematic body or one out of the world.
    void addForce(vec3 newtons);
    void addForceAtPosition(vec3 newtons, vec3 worldPoint);
    void addTorque(vec3 newtonMetres);
    void addImpulse(vec3 newtonSeconds);

    // A vehicle body: trigger volumes see it also while it is kinematic, and it never sleeps.
    bool isChassis() const { return chassis_; }
    void setChassis(bool on);

    // The Bullet body while in the world, else nullptr; for attachments such as the raycast vehicle.
    btRigidBody* bulletBody() const { return bullet_; }
    bool inWorld() const { return bullet_ != nullptr; }
    void setListener(BodyListener* listener) { listener_ = listener; }
    BodyListener* listener() const { return listener_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void reflect(Reflect<Rigidbody>& r);

private:
    friend class PhysicsWorld;
    void changed();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    vec3 centerOfMass_{0.0f};
    bool chassis_ = false;

    vec3 velocity_{0.0f};  // kept while out of the world
    vec3 angularVelocity_{0.0f};
    PhysicsWorld* world_ = nullptr;
    PhysicsEntry* entry_ = nullptr;
    btRigidBody* bullet_ = nullptr;
    BodyListener* listener_ = nullptr;
    bool dirty_ = false;
};

}  // namespace eng
