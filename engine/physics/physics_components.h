// Registers the physics component classes with the class table, so scenes and templates can use
// them by name: Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider.
#pragma once

namespace eng {

class ClassRegistry;

void registerPhysicsComponents(ClassRegistry& classes);

}  // namespace eng
