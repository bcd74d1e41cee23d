// Triangle mesh colliders as road surfaces: what slides over a surface made of many triangles does
// not catch on the edges between them.
#include <algorithm>
#include <cmath>

#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng::test {
namespace {

// A floor of `cells` × `cells` squares `cell` metres wide at y = 0, each split into two triangles,
// starting at the origin and running along +x and +z.
TriangleMesh grid(int cells, float cell) {
    TriangleMesh m;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) m.vertices.push_back({cell * static_cast<float>(x), 0.0f, cell * static_cast<float>(z)});
    const auto at = [cells](int x, int z) { return static_cast<uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            m.indices.insert(m.indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    return m;
}

using MeshColliderTest = PhysicsTest;

TEST_F(MeshColliderTest, ABoxSlidesOverTheEdgesOfATriangleFloorWithoutCatching) {
    GameObject& floor = object("Floor", {-20, 0, -2});
    auto& ground = floor.addComponent<MeshCollider>();
    ground.setMesh(grid(80, 0.5f));
    ground.setFriction(0.0f);
    // A flat box, as a car's floor is, sliding diagonally across the triangles' edges.
    GameObject& sled = object("Sled", {-15, 0.25f, 0});
    box(sled, {1.6f, 0.5f, 3.8f}).setFriction(0.0f);
    auto& rb = sled.addComponent<Rigidbody>();
    rb.setMass(1200.0f);
    step(20);  // settles on the floor
    rb.setVelocity({9.0f, 0.0f, 9.0f});
    float slowest = 1e9f, highest = 0.0f, steepest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        step();
        slowest = std::min(slowest, glm::length(vec3(rb.velocity().x, 0, rb.velocity().z)));
        highest = std::max(highest, sled.transform().position().y);
        steepest = std::max(steepest, std::abs(rb.velocity().y));
    }
    EXPECT_GT(sled.transform().position().x, 0.0f) << "it crossed the floor";
    EXPECT_GT(slowest, 0.98f * std::sqrt(2.0f) * 9.0f) << "no edge took its speed (the floor has no friction)";
    EXPECT_LT(highest, 0.3f) << "no edge threw it up";
    EXPECT_LT(steepest, 0.2f) << "m/s up or down";
}

}  // namespace
}  // namespace eng::test
