// Every placed thing of every level stands clear of the road the car drives on: nothing that is
// not meant to be driven into (coins, pickups, crates, pads, platforms, the finish line) reaches
// into the space a car takes above the road, the finish gate's pillars included, once the level
// has moved the finish onto its marker.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

using eng::vec3;

constexpr float kHeights[] = {0.3f, 1.0f, 1.8f};  // metres over the road where a car's body is
constexpr float kClear = 0.05f;                    // metres a thing keeps from that space at least
constexpr int kAcross = 16;                        // points across the road, less one
constexpr float kAlong = 0.1f;                     // of the way between path points (3 m): finer than a pillar

// The tags of the volumes a car is meant to drive into or onto: a thing carrying one (itself, on
// a parent or on a child) is there to be met.
bool meantToBeMet(const eng::GameObject& go) {
    static const std::vector<std::string> tags = {"Coin",     "TimePickup", "BoostTrigger", "BrakeZone", "MovingHurdles", "Destructible",
                                                  "Pickup",   "DropOff",    "EndTrigger",   "Ground",    "JumpTrigger",   "Player"};
    auto tagged = [&](const eng::GameObject& o) { return std::find(tags.begin(), tags.end(), o.tag()) != tags.end(); };
    for (const eng::GameObject* o = &go; o; o = o->parent())
        if (tagged(*o) || o->name() == "Ghost") return true;
    for (const eng::GameObject* c : go.children())
        if (tagged(*c)) return true;
    return false;
}

// Half the extent of a mesh along its own axes, metres before its object's scale; none for a kind
// that is not a solid block (ribbons are the road, clouds drift far below it).
std::optional<vec3> halfExtent(const eng::MeshDesc& m) {
    if (m.kind == "box") return m.size * 0.5f;
    if (m.kind == "cylinder") return vec3(m.radius, m.height * 0.5f, m.radius);
    if (m.kind == "sphere") return vec3(m.radius);
    return std::nullopt;
}

using LevelPlacement = LevelFixture;

TEST_F(LevelPlacement, EveryThingStandsClearOfTheDrivenRoad) {
    const auto names = levelNames();
    for (size_t lv = 0; lv < names.size(); ++lv) {
        SCOPED_TRACE(names[lv]);
        endEngine();
        loadLevel(static_cast<int>(lv));
        frames(1);  // the finish moves onto its marker
        // Where a car's body is over the road: above points across its top, edge to edge, every
        // kAlong of the way between path points (the top's vertices come in pairs, one per edge).
        std::vector<vec3> body;
        const auto renderers = engine().scene().findObjectsOfType<eng::MeshRenderer>();
        for (auto* mr : renderers) {
            if (mr->mesh.kind != "ribbon") continue;
            std::string error;
            const eng::MeshData m = eng::buildMeshData(mr->mesh, error);
            const eng::Transform& t = mr->transform();
            for (size_t i = 0; i + 1 < mr->mesh.path.size(); ++i)
                for (float along = 0.0f; along < 1.0f; along += kAlong) {
                    const vec3 a = t.transformPoint(glm::mix(m.positions[2 * i], m.positions[2 * i + 2], along));
                    const vec3 b = t.transformPoint(glm::mix(m.positions[2 * i + 1], m.positions[2 * i + 3], along));
                    const vec3 ahead = t.transformPoint(m.positions[2 * i + 2]) - t.transformPoint(m.positions[2 * i]);
                    vec3 up = glm::normalize(glm::cross(b - a, ahead));
                    if (up.y < 0) up = -up;
                    for (int k = 0; k <= kAcross; ++k)
                        for (float h : kHeights) body.push_back(glm::mix(a, b, static_cast<float>(k) / kAcross) + up * h);
                }
        }
        ASSERT_FALSE(body.empty());
        int placed = 0, inTheWay = 0;
        for (auto* mr : renderers) {
            const auto half = halfExtent(mr->mesh);
            const eng::GameObject& go = mr->gameObject();
            if (!half || !go.activeInHierarchy() || meantToBeMet(go) || go.name() == "Runoff") continue;
            ++placed;
            const eng::mat4 toLocal = glm::inverse(mr->transform().localToWorld());
            const vec3 scale = mr->transform().lossyScale();
            const vec3 reach = *half + vec3(kClear) / glm::max(glm::abs(scale), vec3(1e-3f));
            const auto hit = std::find_if(body.begin(), body.end(), [&](const vec3& p) {
                const vec3 q = vec3(toLocal * eng::vec4(p, 1.0f));
                return std::abs(q.x) <= reach.x && std::abs(q.y) <= reach.y && std::abs(q.z) <= reach.z;
            });
            if (hit != body.end() && ++inTheWay <= 5)
                ADD_FAILURE() << go.path() << " stands in the way of a car over the road at (" << hit->x << ", " << hit->y << ", " << hit->z << ")";
        }
        EXPECT_EQ(inTheWay, 0) << "of " << placed << " placed things";
        EXPECT_GT(placed, 10) << "the pillars, the gate and the scenery were looked at";
    }
}

}  // namespace
}  // namespace gametest
