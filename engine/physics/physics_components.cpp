/*
 * Binds each concrete physics component to the name that content uses for it; the Collider base is
 * left out because it is abstract and cannot be created.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/reflect.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace eng {

void registerPhysicsComponents(ClassRegistry& classes) {
    classes.add<Rigidbody>("Rigidbody");
    classes.add<BoxCollider>("BoxCollider");
    classes.add<SphereCollider>("SphereCollider");
    classes.add<CapsuleCollider>("CapsuleCollider");
    classes.add<MeshCollider>("MeshCollider");
}

}  // namespace eng
