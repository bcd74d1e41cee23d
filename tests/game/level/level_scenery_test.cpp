// What each level shows around its track, from the real scene and templates: its scenery tiles stand
// clear of everything that is driven on, beside and below it, each baked into its own mesh copy;
// and the level's own look is what the scene's RenderSettings hold once the level has started.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/driving/track_path.h"
#include "game/level/gameplay_handler.h"
#include "game/scenery/level_look.h"
#include "game/scenery/lightmap_bake.h"
#include "game/scenery/tile_baker.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

using eng::vec3;

constexpr float kCorridor = 12.0f;  // metres beyond the road's edge (or a solid piece) kept free of tiles
constexpr float kNear = 40.0f;      // metres around a tile within which the road must pass above it
constexpr float kBelow = 3.0f;      // metres a tile's top stays under that road
// They are drawn every frame on a software renderer: at most the longest levels' six tiles of three
// parts each (what they cost a frame: bench/level_render_bench, BM_LevelSceneryCost on level 12).
constexpr size_t kMostTileMeshes = 18;

// A point that is driven through, with the metres around it that the road or a piece covers.
struct Covered {
    vec3 at;
    float radius;
    std::string what;
};

struct Box {
    vec3 lo{1e30f}, hi{-1e30f};
    void add(vec3 p) { lo = glm::min(lo, p), hi = glm::max(hi, p); }
    float flatDistance(vec3 p) const {
        const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x}), dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
        return std::hypot(dx, dz);
    }
};

bool under(const eng::GameObject& go, const eng::GameObject& root) {
    for (const eng::GameObject* p = &go; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

class LevelScenery : public LevelFixture {
protected:
    // The road ribbons' centre lines, the track path over platforms and gaps, and the corners of
    // every solid piece of the level's content (runoff, wall, moving platforms).
    std::vector<Covered> drivenThrough(const eng::GameObject& content) const {
        std::vector<Covered> out;
        for (auto* mr : engine().scene().findObjectsOfType<eng::MeshRenderer>()) {
            if (mr->mesh.kind != "ribbon") continue;
            for (vec3 p : mr->mesh.path) out.push_back({mr->transform().transformPoint(p), mr->mesh.width / 2, mr->gameObject().path()});
        }
        const auto& track = engine().scene().requireObjectOfType<game::TrackPath>();
        for (vec3 p : track.points) out.push_back({track.transform().transformPoint(p), 0.0f, "the track path"});
        for (auto* box : engine().scene().findObjectsOfType<eng::BoxCollider>()) {
            if (box->isTrigger() || !under(box->gameObject(), content)) continue;
            const vec3 h = box->size() * 0.5f;
            for (int c = 0; c < 8; ++c) {
                const vec3 corner = box->center() + vec3(c & 1 ? h.x : -h.x, c & 2 ? h.y : -h.y, c & 4 ? h.z : -h.z);
                out.push_back({box->transform().transformPoint(corner), 0.0f, box->gameObject().path()});
            }
        }
        return out;
    }

    std::vector<eng::MeshRenderer*> tileMeshes() const {
        std::vector<eng::MeshRenderer*> out;
        for (auto* baker : engine().scene().findObjectsOfType<game::TileBaker>())
            out.push_back(baker->gameObject().getComponent<eng::MeshRenderer>());
        return out;
    }
};

TEST_F(LevelScenery, EveryLevelsTilesStandClearBesideAndBelowTheRoad) {
    const auto names = levelNames();
    ASSERT_EQ(names.size(), 15u);
    for (size_t lv = 0; lv < names.size(); ++lv) {
        SCOPED_TRACE(names[lv]);
        endEngine();
        loadLevel(static_cast<int>(lv));
        frames(1);
        const auto driven = drivenThrough(object(names[lv] + "Data"));
        const auto tiles = tileMeshes();
        EXPECT_GE(tiles.size(), 3u) << "a level shows some scenery";
        EXPECT_LE(tiles.size(), kMostTileMeshes);
        for (eng::MeshRenderer* mr : tiles) {
            ASSERT_NE(mr, nullptr);
            ASSERT_NE(mr->ownMeshIfAny(), nullptr) << mr->gameObject().path() << " is not baked";
            Box box;
            for (vec3 p : mr->ownMeshIfAny()->positions) box.add(mr->transform().transformPoint(p));
            int faults = 0;
            for (const Covered& c : driven) {
                const float away = box.flatDistance(c.at) - c.radius;
                const bool tooClose = away < kCorridor;
                const bool notBelow = away < kNear && box.hi.y > c.at.y - kBelow;
                if ((tooClose || notBelow) && ++faults <= 2)
                    ADD_FAILURE() << mr->gameObject().path() << " (top at " << box.hi.y << " m) is " << away << " m from "
                                  << c.what << " at (" << c.at.x << ", " << c.at.y << ", " << c.at.z << ")";
            }
            EXPECT_EQ(faults, 0) << mr->gameObject().path();
        }
    }
}

// Each level's look comes with scenery of its own kind (ice floes at the icy noon, mesas in the
// desert): no part of one level's tiles, by its mesh and its material, stands in another level.
TEST_F(LevelScenery, NoTwoLevelsShowTheSameKindOfScenery) {
    const auto names = levelNames();
    std::map<std::string, std::string> shownBy;  // a tile part's mesh and colour -> the level showing it
    for (size_t lv = 0; lv < names.size(); ++lv) {
        SCOPED_TRACE(names[lv]);
        endEngine();
        loadLevel(static_cast<int>(lv));
        frames(1);
        std::set<std::string> own;
        for (eng::MeshRenderer* mr : tileMeshes()) {
            const eng::MaterialDesc look = mr->materialsView().at(0);
            own.insert(mr->mesh.key() + "#" + std::to_string(look.color.r) + "," + std::to_string(look.color.g) + "," +
                       std::to_string(look.color.b));
        }
        for (const std::string& part : own) {
            const auto [at, fresh] = shownBy.emplace(part, names[lv]);
            EXPECT_TRUE(fresh) << "a tile part of " << names[lv] << " is also " << at->second << "'s: " << part;
        }
    }
}

TEST_F(LevelScenery, EachPlacedTileBakesItsOwnCopyOfItsMesh) {
    loadLevel(0);
    frames(1);
    const auto tiles = tileMeshes();
    ASSERT_FALSE(tiles.empty());
    std::set<const eng::MeshData*> copies;
    std::set<std::string> shared;  // mesh records used by more than one placed tile
    std::set<std::string> seen;
    for (eng::MeshRenderer* mr : tiles) {
        SCOPED_TRACE(mr->gameObject().path());
        ASSERT_NE(mr->ownMeshIfAny(), nullptr);
        EXPECT_TRUE(copies.insert(mr->ownMeshIfAny().get()).second) << "a copy of its own";
        std::string error;
        const eng::MeshData stored = eng::buildMeshData(mr->mesh, error);
        ASSERT_EQ(error, "");
        ASSERT_EQ(mr->ownMeshIfAny()->uv1.size(), stored.uv1.size());
        for (size_t i = 0; i < stored.uv1.size(); ++i)
            ASSERT_EQ(mr->ownMeshIfAny()->uv1[i], game::bakedLightmapUv(stored.uv1[i], mr->lightmapScaleOffset)) << "vertex " << i;
        EXPECT_TRUE(mr->lightmapBakedIntoMesh);
        const std::string key = mr->gameObject().name() + "/" + mr->mesh.kind;
        if (!seen.insert(key).second) shared.insert(key);
    }
    EXPECT_FALSE(shared.empty()) << "the first level places one kind of tile twice, so copies of one mesh are covered";
}

TEST_F(LevelScenery, TheLevelsLookIsWhatTheSceneIsLitBy) {
    struct Seen {
        vec3 sunDirection{0.0f};
        eng::Color sunColor, skyTop;
        bool matchesLook = false;
    };
    auto lookOf = [&](int lv) {
        endEngine();
        loadLevel(lv);
        frames(1);
        const auto& scene = engine().scene();
        const auto& settings = scene.requireObjectOfType<eng::RenderSettings>();
        const auto& look = scene.requireObjectOfType<game::LevelLook>();
        Seen s{settings.sunDirection, settings.sunColor, settings.skyTop};
        s.matchesLook = settings.sunDirection == look.sunDirection && settings.sunColor == look.sunColor &&
                        settings.ambientSky == look.ambientSky && settings.ambientGround == look.ambientGround &&
                        settings.fogColor == look.fogColor && settings.fogStart == look.fogStart && settings.fogEnd == look.fogEnd &&
                        settings.skyTop == look.skyTop && settings.skyHorizon == look.skyHorizon && settings.skyBottom == look.skyBottom;
        return s;
    };
    const Seen first = lookOf(0), night = lookOf(10);
    EXPECT_TRUE(first.matchesLook);
    EXPECT_TRUE(night.matchesLook);
    EXPECT_NE(first.sunDirection, night.sunDirection);
    EXPECT_NE(first.sunColor, night.sunColor);
    EXPECT_NE(first.skyTop, night.skyTop);
    const auto luma = [](eng::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    EXPECT_LT(luma(night.skyTop), luma(first.skyTop)) << "a night sky is darker than the first level's dawn";
}

}  // namespace
}  // namespace gametest
