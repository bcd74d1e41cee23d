// Baking lightmap placement into tile meshes: the mapping as a table, then real tile templates in a
// test scene, where tiles sharing one mesh each get their own copy and the shared one stays as stored.
#include <gtest/gtest.h>

#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/scenery/lightmap_bake.h"
#include "tests/game/driving/test_scene.h"

namespace gametest {
namespace {

TEST(LightmapBake, MapsEachCoordinateIntoItsAtlasRegion) {
    struct Case {
        const char* name;
        eng::vec4 scaleOffset;
        eng::vec2 in, out;
    };
    // The first two numbers of a placement scale and the last two shift, each axis on its own. The
    // far corner {1, 1} becomes 1 * 0.25 + 0.5 = 0.75 across and 1 * 0.5 + 0.25 = 0.75 up, while
    // the near corner gives the bare shift.
    const Case cases[] = {
        {"identity keeps the coordinates", {1, 1, 0, 0}, {0.3f, 0.7f}, {0.3f, 0.7f}},
        {"a quarter region: the near corner", {0.25f, 0.5f, 0.5f, 0.25f}, {0, 0}, {0.5f, 0.25f}},
        {"a quarter region: the far corner", {0.25f, 0.5f, 0.5f, 0.25f}, {1, 1}, {0.75f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game::bakedLightmapUv(c.in, c.scaleOffset), c.out);
    }
    std::vector<eng::vec2> none;
    game::bakeLightmapUvs(none, {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(none.empty()) << "a mesh without secondary coordinates stays without";
}

TEST(TileBaker, EachTileBakesItsOwnCopyAndTheSharedMeshStaysAsStored) {
    TestScene s("tests/game/scenery/data/scenes/tiles.json");
    s.frames(1);
    auto& a = s.component<eng::MeshRenderer>("ArchA/LeftPillar");
    auto& b = s.component<eng::MeshRenderer>("ArchB/LeftPillar");
    auto& plain = s.component<eng::MeshRenderer>("PlainPillar");
    std::string error;
    // Built from the mesh reference rather than from the tile's own copy, so it holds the
    // coordinates before baking. It is a value of its own and serves as the baseline even after
    // the reload below.
    const eng::MeshData stored = eng::buildMeshData(a.mesh, error);
    ASSERT_TRUE(error.empty());
    // With no secondary coordinates the loops below would run zero times and pass without checking
    // a thing.
    ASSERT_FALSE(stored.uv1.empty());

    // Fatal checks, because the lines below dereference both pointers.
    ASSERT_NE(a.ownMeshIfAny(), nullptr);
    ASSERT_NE(b.ownMeshIfAny(), nullptr);
    EXPECT_NE(a.ownMeshIfAny(), b.ownMeshIfAny()) << "two tiles of one mesh, two copies";
    EXPECT_EQ(plain.ownMeshIfAny(), nullptr) << "a renderer without a baker draws the shared mesh";
    ASSERT_EQ(a.ownMeshIfAny()->uv1.size(), stored.uv1.size());
    // The two tiles have different placements, a quarter region and the identity, so a bake that
    // leaked from one copy into the other would show here.
    for (size_t i = 0; i < stored.uv1.size(); ++i) {
        EXPECT_EQ(a.ownMeshIfAny()->uv1[i], game::bakedLightmapUv(stored.uv1[i], {0.25f, 0.5f, 0.5f, 0.25f}));
        EXPECT_EQ(b.ownMeshIfAny()->uv1[i], stored.uv1[i]) << "identity placement";
    }
    EXPECT_EQ(a.ownMeshIfAny()->uv0, stored.uv0) << "primary coordinates untouched";
    EXPECT_EQ(a.lightmapScaleOffset, eng::vec4(0.25f, 0.5f, 0.5f, 0.25f)) << "the renderer keeps its placement";
    // The placement stays on the renderer, so this flag is what tells the two states apart.
    // Applied twice, a first coordinate of 1 would go to 0.75 and then to 0.75 * 0.25 + 0.5 =
    // 0.6875.
    EXPECT_TRUE(a.lightmapBakedIntoMesh) << "so drawing does not apply it a second time";
    EXPECT_EQ(eng::buildMeshData(a.mesh, error).uv1, stored.uv1) << "the shared mesh is as stored";

    s.reload();  // a new load starts from the stored mesh again
    s.frames(1);
    // Looked up afresh, since the earlier references belong to the scene before the reload. A bake
    // on top of baked values would fail the comparison below.
    auto& again = s.component<eng::MeshRenderer>("ArchA/LeftPillar");
    for (size_t i = 0; i < stored.uv1.size(); ++i)
        EXPECT_EQ(again.ownMeshIfAny()->uv1[i], game::bakedLightmapUv(stored.uv1[i], {0.25f, 0.5f, 0.5f, 0.25f}));
    for (const char* tile : {"Island/Rock", "Island/Turf", "Island/Hill", "Tower/Shaft", "Tower/Crown", "Tower/Dome"})
        EXPECT_NE(s.component<eng::MeshRenderer>(tile).ownMeshIfAny(), nullptr) << tile;
}

}  // namespace
}  // namespace gametest
