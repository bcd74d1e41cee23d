// A mesh collider: a static triangle mesh (for static colliders and kinematic bodies) or, with
// `convex`, the convex hull of its points. Its triangles come from data (`vertices`, `triangles`),
// from setMesh, or, when it has none, from the physics world's mesh provider for its object (the
// game's engine gives it the mesh its MeshRenderer draws). Contacts with a triangle mesh are smoothed
// over the edges between its triangles (Bullet's internal edge info), so that what slides over a
// smooth surface made of triangles does not catch on their edges.
#pragma once

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/triangle_mesh.h"

namespace eng {

class MeshCollider : public Collider {
public:
    const std::vector<vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void setMesh(const TriangleMesh& mesh);
    bool convex() const { return convex_; }
    void setConvex(bool on);

    // A part of a dynamic body is always its hull (Bullet moves no concave shapes); a warning says so.
    ColliderShape makeShape(vec3 scale, const PhysicsWorld& world, bool convexOnly) const override;
    static void reflect(Reflect<MeshCollider>& r);

private:
    std::vector<vec3> vertices_;  // metres in the object's frame
    std::vector<int> triangles_;  // three vertex indices per triangle
    bool convex_ = false;
};

}  // namespace eng
