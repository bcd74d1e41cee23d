/*
 * Casts a wheel's ray through the Bullet world and reports the closest accepted hit to the
 * vehicle.
 */
#include "engine/physics/wheel_raycaster.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/collision_groups.h"

namespace eng {

namespace {

struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject& self) : ClosestRayResultCallback(from, to), chassis(self) {}
    // Replaces Bullet's own group and mask test, so only the conditions here decide what the ray
    // can hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((proxy->m_collisionFilterGroup & collision::kSolid) == 0) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Objects without contact response would not hold a wheel up, so the ray passes through
        // them.
        return o != &chassis && o->hasContactResponse();
    }
    const btCollisionObject& chassis;
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRay ray(from, to, chassis_);
    world_.rayTest(from, to, ray);
    // Null tells the vehicle that the wheel touches nothing; `result` is then left unwritten.
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace eng
