// The cloud field of every level, loaded from the real files: built from its height map, below the
// whole road, around it as far as the fog lets one see, and ahead of it for the whole drift of a
// level; its puffs drawn together and never in the shadow map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/cpu_image.h"
#include "engine/render/mesh_renderer.h"
#include "game/driving/track_path.h"
#include "game/level/gameplay_handler.h"
#include "game/scenery/cloud_field.h"
#include "game/scenery/clouds_generator.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

using LevelClouds = LevelFixture;

constexpr float kSeenAround = 600.0f;   // metres beside and past the road that must lie under cloud
constexpr float kLongestPlay = 150.0f;  // seconds of drift the field must outlast: the longest limit and a continue

TEST_F(LevelClouds, EveryLevelHasAFieldFromItsHeightMapUnderAndAroundItsTrack) {
    loadLevel(0);
    const int levels = static_cast<int>(level().levels_Data.size());
    ASSERT_GT(levels, 0);
    for (int i = 0; i < levels; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        endEngine();
        loadLevel(i);
        frames(1);
        eng::Scene& scene = engine().scene();
        auto* gen = scene.findObjectOfType<game::CloudsGenerator>();
        ASSERT_NE(gen, nullptr);
        const eng::CpuImage map = eng::CpuImage::load(engine().assetPath(gen->HeightMap));
        const game::CloudFieldDef def{gen->Density, gen->StartPos, gen->EndPos, static_cast<int>(gen->Templates.size())};
        const auto& path = scene.findObjectOfType<game::TrackPath>()->points;
        ASSERT_FALSE(path.empty());
        float lowest = path[0].y, minX = path[0].x, maxX = path[0].x, minZ = path[0].z, maxZ = path[0].z;
        for (const eng::vec3& p : path) {
            lowest = std::min(lowest, p.y);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        }

        const auto clouds = gen->gameObject().children();
        ASSERT_GT(gen->cloudCount(), 100);
        ASSERT_EQ(clouds.size(), static_cast<size_t>(gen->cloudCount()));
        for (const eng::GameObject* cloud : clouds) {
            const eng::vec3 at = cloud->transform().localPosition();
            const glm::ivec2 px = game::heightMapPixel(at.x, at.z, def, map.width(), map.height());
            ASSERT_TRUE(game::placesCloud(map.pixel(px.x, px.y).g)) << cloud->name() << " at " << at.x << "," << at.z;
            ASSERT_EQ(at.y, game::kCloudHeight);
            ASSERT_LT(cloud->transform().position().y + 30.0f, lowest) << "the clouds lie well below the lowest road";
        }
        const float fieldX = gen->gameObject().transform().position().x;  // the field is only lowered
        EXPECT_EQ(fieldX, 0.0f);
        EXPECT_LT(gen->StartPos.x, minX - kSeenAround);
        EXPECT_GT(gen->EndPos.x, maxX + kSeenAround);
        EXPECT_LT(gen->StartPos.z, minZ);
        EXPECT_GT(gen->EndPos.z, maxZ + kSeenAround + game::CloudsGenerator::kDrift * kLongestPlay)
            << "the road's end still has cloud under it after the longest play's drift";

        // Every cloud mesh of the level is one of the field's puffs: drawn together, casting nothing.
        int cloudMeshes = 0;
        for (const eng::MeshRenderer* mr : scene.findObjectsOfType<eng::MeshRenderer>()) {
            if (mr->mesh.kind != "cloud") continue;
            ++cloudMeshes;
            EXPECT_EQ(mr->gameObject().parent(), &gen->gameObject()) << mr->gameObject().name();
            EXPECT_TRUE(mr->instanced);
            EXPECT_FALSE(mr->castShadows);
        }
        EXPECT_EQ(cloudMeshes, gen->cloudCount());
    }
}

}  // namespace
}  // namespace gametest
