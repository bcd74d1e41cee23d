// Told when a Rigidbody's Bullet body enters and leaves the Bullet world, including the remove and
// re-add of a kinematic switch, so that an attachment (a raycast vehicle) follows the body it acts on;
// and called in each step just before Bullet steps, to act on the body with its placement settled.
#pragma once

class btRigidBody;

namespace eng {

class Rigidbody;

class BodyListener {
public:
    virtual ~BodyListener() = default;
    virtual void bodyAdded(Rigidbody& body, btRigidBody& bullet) = 0;     // just added; queries work
    virtual void bodyRemoving(Rigidbody& body, btRigidBody& bullet) = 0;  // about to be removed or deleted
    // In each fixed step, after bodies took their transforms' placement, before Bullet steps by `dt`.
    // Impulses given here count in this step, so velocities read after it carry no leftover of them.
    virtual void beforeStep(Rigidbody& /*body*/, btRigidBody& /*bullet*/, float /*dt*/) {}
};

}  // namespace eng
