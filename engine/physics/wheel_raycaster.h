// The wheel rays of one Bullet raycast vehicle in the engine's physics world: they hit solid geometry
// and other bodies, never trigger volumes (a wheel inside a coin keeps the ground) and never their
// own chassis. Owned by the vehicle that casts them.
#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btDynamicsWorld;

namespace eng {

class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
};

}  // namespace eng
