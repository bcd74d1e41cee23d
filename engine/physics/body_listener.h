// Told when a Rigidbody's Bullet body enters and leaves the Bullet world, including the remove and
// re-add of a kinematic switch, so that an attachment (a raycast vehicle) follows the body it acts on.
#pragma once

class btRigidBody;

namespace eng {

class Rigidbody;

class BodyListener {
public:
    virtual ~BodyListener() = default;
    virtual void bodyAdded(Rigidbody& body, btRigidBody& bullet) = 0;     // just added; queries work
    virtual void bodyRemoving(Rigidbody& body, btRigidBody& bullet) = 0;  // about to be removed or deleted
};

}  // namespace eng
