// The game engine's mesh provider: a MeshCollider without triangles of its own collides as the mesh
// its object's MeshRenderer draws, built without a GPU.
#include <gtest/gtest.h>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_mesh.h"

namespace eng {
namespace {

class DrawnMeshProvider : public ::testing::Test {
protected:
    DrawnMeshProvider() : world(engine.provide(std::make_unique<PhysicsWorld>(engine, PhysicsWorldDef{.meshProvider = drawnMeshProvider(engine.log())}))) {
        registerEngineClasses(engine);
    }
    // The description is set before the collider is added and the world flushed, so the provider
    // finds the finished mesh. A test can check the collider as soon as this returns.
    GameObject& road(const std::string& name, const MeshDesc& desc) {
        GameObject& go = engine.scene().createObject(name);
        go.addComponent<MeshRenderer>().mesh = desc;
        go.addComponent<MeshCollider>();
        world.flush();
        return go;
    }
    // Must stay declared before `world`: members are initialised in declaration order, and the
    // initialiser of `world` calls engine.provide().
    Engine engine{EngineDef{.assetsDir = "", .dataDir = "", .echoLog = false}};
    PhysicsWorld& world;
};

TEST_F(DrawnMeshProvider, ARibbonCollidesOnTheTopSurfaceItDraws) {
    MeshDesc d;
    d.kind = "ribbon";
    d.path = {{0, 2, 0}, {0, 2, 10}, {5, 3, 20}, {12, 3, 26}};
    d.bank = {0, 15, -20, 0};
    d.width = 8;
    d.thickness = 1;
    GameObject& go = road("Road", d);
    std::string error;
    const MeshData drawn = buildMeshData(d, error);
    ASSERT_EQ(error, "");
    // The top slot's vertices: one pair of edge points per path point, 4 m either side of it.
    const Submesh top = drawn.slot(kRibbonTop);
    // Two triangles per path segment: four points give three segments and 18 indices.
    ASSERT_EQ(top.indexCount, (d.path.size() - 1) * 6);
    // Vertices come in pairs, so i / 2 is the path point: 0 and 1 belong to point 0, 6 and 7 to
    // point 3.
    for (size_t i = 0; i < 2 * d.path.size(); ++i) {
        // A little inside each edge point, towards the centre line, where the surface is that high.
        const vec3 edge = drawn.positions[i];
        const vec3 centre = d.path[i / 2];
        // One percent of the 4 m half width moves the ray about 4 cm inwards, so it doesn't graze
        // the mesh's border. Interpolating all three coordinates keeps the expected height right
        // on banked points too.
        const vec3 at = edge + (centre - edge) * 0.01f;
        // Cast from 5 m above to 5 m below the expected point, so the top is met before the
        // underside of the 1 m thick ribbon.
        const auto hit = world.raycast(at + vec3(0, 5, 0), {0, -1, 0}, 10);
        ASSERT_TRUE(hit) << "vertex " << i;
        EXPECT_NEAR(hit->point.y, at.y, 0.02f) << "vertex " << i;
        EXPECT_EQ(hit->collider, go.getComponent<MeshCollider>());
    }
    EXPECT_EQ(engine.log().count(LogLevel::Error), 0);
}

TEST_F(DrawnMeshProvider, WhatCannotBeBuiltLeavesTheColliderOutWithItsReason) {
    MeshDesc longRibbon;
    longRibbon.kind = "ribbon";
    // The `<=` is deliberate: it makes 4097 points, one more than the limit of 4096.
    for (size_t i = 0; i <= kMaxRibbonPoints; ++i) longRibbon.path.push_back({0, 0, static_cast<float>(i)});
    GameObject& tooLong = road("TooLong", longRibbon);
    MeshDesc unknown;
    unknown.kind = "teapot";
    GameObject& teapot = road("Teapot", unknown);
    // Made without road(), which would add a MeshRenderer; this collider has no drawn mesh to fall
    // back on, and needs its own flush below.
    GameObject& bare = engine.scene().createObject("Bare");
    bare.addComponent<MeshCollider>();
    world.flush();

    EXPECT_FALSE(tooLong.getComponent<MeshCollider>()->inWorld());
    // The count of one also checks that later flushes, run for the other objects, don't report the
    // same collider again.
    EXPECT_EQ(engine.log().count(LogLevel::Error, "TooLong: the MeshRenderer's ribbon has 4097 path points, more than 4096"), 1);
    EXPECT_FALSE(teapot.getComponent<MeshCollider>()->inWorld());
    EXPECT_EQ(engine.log().count(LogLevel::Error, "Teapot: the MeshRenderer's mesh kind 'teapot' is unknown"), 1);
    EXPECT_FALSE(bare.getComponent<MeshCollider>()->inWorld());
    EXPECT_EQ(engine.log().count(LogLevel::Error, "Bare: MeshCollider has no triangles"), 1);
}

}  // namespace
}  // namespace eng
