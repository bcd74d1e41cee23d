/*
 * Builds either a convex hull or a triangle mesh shape from one checked triangle list. Triangles
 * stored on the component win over the mesh provider, which is asked only when there are none. The
 * hull copies its points, while the triangle mesh shape reads from arrays that travel with it in
 * the returned ColliderShape.
 */
#include "engine/physics/mesh_collider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/core/engine.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {

// The arrays a Bullet triangle mesh shape reads from, and the angles between its neighbouring
// triangles that smooth contacts over their shared edges; they must outlive the shape.
struct MeshArrays {
    std::vector<int> indices;
    std::vector<btScalar> coords;
    // Holds raw pointers into the two vectors above, so they must not be resized once the mesh
    // part is added.
    btTriangleIndexVertexArray view;
    btTriangleInfoMap edges;
};

}  // namespace

void MeshCollider::setMesh(const TriangleMesh& mesh) {
    vertices_ = mesh.vertices;
    triangles_.assign(mesh.indices.begin(), mesh.indices.end());
    changed();
}

void MeshCollider::setConvex(bool on) {
    convex_ = on;
    changed();
}

ColliderShape MeshCollider::makeShape(vec3 scale, const PhysicsWorld& world, bool convexOnly) const {
    TriangleMesh mesh;
    if (!triangles_.empty()) {
        mesh.vertices = vertices_;
        for (int i : triangles_) {
            // Checked before the cast, which would turn -1 into a huge unsigned index.
            if (i < 0) return ColliderShape::failed("has a negative triangle index");
            mesh.indices.push_back(static_cast<uint32_t>(i));
        }
    } else if (const MeshProvider& provide = world.def().meshProvider; provide) {
        // A provider that reports failure may have filled the mesh in part; clearing it leads to
        // the "no triangles" error below.
        if (!provide(gameObject(), mesh)) mesh = {};
    }
    if (mesh.indices.empty()) return ColliderShape::failed("has no triangles");
    if (mesh.indices.size() % 3 != 0) return ColliderShape::failed("has a triangle list whose length is not a multiple of 3");
    // Bullet does not check indices itself, so one out of range would read past the coordinates.
    // With 4 vertices, 0 to 3 are valid.
    for (uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) return ColliderShape::failed("has a triangle index beyond its " + std::to_string(mesh.vertices.size()) + " vertices");

    if (convex_ || convexOnly) {
        if (!convex_)
            engine().log().warning(gameObject().path() + ": MeshCollider is part of a dynamic body, so it collides as its convex hull");
        auto hull = std::make_unique<btConvexHullShape>();
        // Goes through the indices, so vertices that no triangle uses cannot enlarge the hull.
        // Passing false puts off the bounding box update, which is then done once after the last
        // point.
        for (uint32_t i : mesh.indices) hull->addPoint(toBt(mesh.vertices[i] * scale), false);
        hull->recalcLocalAabb();
        // Reduces the points to the hull's own vertices, dropping the repeats that shared indices
        // added.
        hull->optimizeConvexHull();
        hull->setMargin(0.02f);
        return ColliderShape::made(std::move(hull));
    }
    auto arrays = std::make_shared<MeshArrays>();
    arrays->indices.assign(mesh.indices.begin(), mesh.indices.end());
    for (const vec3& v : mesh.vertices) {
        // The scale is baked into the coordinates, so the shape needs no local scaling of its own.
        const vec3 s = v * scale;
        arrays->coords.insert(arrays->coords.end(), {s.x, s.y, s.z});
    }
    btIndexedMesh part;
    // Twelve indices make 4 triangles. The strides are the byte distance from one triangle or
    // vertex to the next, and follow the size of btScalar.
    part.m_numTriangles = static_cast<int>(arrays->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(arrays->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(arrays->coords.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    arrays->view.addIndexedMesh(part, PHY_INTEGER);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(&arrays->view, true);
    // The shape keeps a pointer to this edge map, one more reason the arrays must outlive it.
    btGenerateInternalEdgeInfo(shape.get(), &arrays->edges);
    // Handing the arrays over as the shape's data keeps them alive until after the shape is
    // destroyed.
    return ColliderShape::made(std::move(shape), std::move(arrays));
}

void MeshCollider::reflect(Reflect<MeshCollider>& r) {
    reflectCollider(r);
    r.field("vertices", &MeshCollider::vertices_).field("triangles", &MeshCollider::triangles_).field("convex", &MeshCollider::convex_);
}

}  // namespace eng
