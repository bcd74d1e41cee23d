// The road of every level as a car meets it: it collides exactly where it is drawn, its curves
// bank into the turn, its ground volumes leave no part of it uncovered, and driven 3 m left or
// right of the centre line through each join where a banked curve begins or ends, the car keeps
// its speed (no hidden ledge there).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/autopilot.h"
#include "game/driving/hurdle_mover.h"
#include "game/driving/track_path.h"
#include "game/level/gameplay_handler.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

using eng::vec3;

constexpr float kStraight = 0.003f;         // sine of the turn between path points below which the road runs straight
constexpr float kOffsets[] = {-3.0f, 3.0f};  // metres right of the centre line, on a road at least 8.5 m wide
constexpr float kWideRoad = 8.5f;            // metres of road that take the full kOffsets
constexpr float kEdgeRoom = 2.0f;            // metres a narrower road keeps between the car's middle and its edge
constexpr float kRunUps[] = {35.0f, 25.0f, 15.0f};  // metres driven before the curve's first join, the
                                                    // longest with road under its start (no gap, no hurdle)
constexpr float kBefore = 10.0f;             // metres before a join where its entry speed is taken
constexpr float kAfter = 12.0f;              // metres past a join that it must keep its speed over

// Distances along a polyline, and where a point lies along it.
struct PathRuler {
    std::vector<vec3> points;
    std::vector<float> at;  // metres from the first point to each point

    explicit PathRuler(std::vector<vec3> pts) : points(std::move(pts)) {
        at.assign(points.size(), 0.0f);
        for (size_t i = 1; i < points.size(); ++i) at[i] = at[i - 1] + glm::distance(points[i - 1], points[i]);
    }
    // Metres along the path of the point of it nearest to `p`, and the signed metres of `p` right
    // of it (horizontally).
    std::pair<float, float> locate(vec3 p) const {
        float best = 1e30f, along = 0.0f, side = 0.0f;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const vec3 a(points[i].x, 0, points[i].z), b(points[i + 1].x, 0, points[i + 1].z), q(p.x, 0, p.z);
            const float len = glm::distance(a, b);
            if (len < 1e-4f) continue;
            const float f = std::clamp(glm::dot(q - a, b - a) / (len * len), 0.0f, 1.0f);
            const vec3 foot = a + (b - a) * f;
            const float d = glm::distance(p, points[i] + (points[i + 1] - points[i]) * f);  // a track may pass over itself
            if (d < best) {
                best = d;
                along = at[i] + f * len;
                side = glm::dot(q - foot, game::rightOfTravel(a, b));
            }
        }
        return {along, side};
    }
    size_t indexAt(float metres) const {
        return static_cast<size_t>(std::lower_bound(at.begin(), at.end(), metres) - at.begin());
    }
};

// A banked stretch of a road ribbon: metres along the level's track path where its bank leaves
// zero and where it comes back.
struct BankedStretch {
    float begins = 0.0f, ends = 0.0f;
};

// A point of a road's top surface, world metres, with the surface's up there.
struct SurfacePoint {
    vec3 at, up;
    const eng::GameObject* road;
};

class LevelRoad : public LevelFixture {
protected:
    // Points of every road ribbon's top surface as it is drawn: the centre of each triangle and
    // points near its corners.
    std::vector<SurfacePoint> roadSurface() const {
        std::vector<SurfacePoint> out;
        for (auto* mr : engine().scene().findObjectsOfType<eng::MeshRenderer>()) {
            if (mr->mesh.kind != "ribbon") continue;
            std::string error;
            const eng::MeshData m = eng::buildMeshData(mr->mesh, error);
            EXPECT_EQ(error, "") << mr->gameObject().path();
            const eng::Submesh top = m.slot(eng::kRibbonTop);
            const eng::Transform& t = mr->transform();
            for (uint32_t k = top.firstIndex; k + 2 < top.firstIndex + top.indexCount; k += 3) {
                const vec3 a = t.transformPoint(m.positions[m.indices[k]]), b = t.transformPoint(m.positions[m.indices[k + 1]]),
                           c = t.transformPoint(m.positions[m.indices[k + 2]]);
                const vec3 up = glm::normalize(glm::cross(b - a, c - a));
                for (vec3 w : {vec3(1, 1, 1) / 3.0f, vec3(0.9f, 0.05f, 0.05f), vec3(0.05f, 0.9f, 0.05f), vec3(0.05f, 0.05f, 0.9f)})
                    out.push_back({a * w.x + b * w.y + c * w.z, up, &mr->gameObject()});
            }
        }
        return out;
    }

    // Whether `p` lies inside a trigger box tagged "Ground" or "JumpTrigger".
    bool onGround(vec3 p) const {
        for (auto* box : engine().scene().findObjectsOfType<eng::BoxCollider>()) {
            const std::string& tag = box->gameObject().tag();
            if (!box->isTrigger() || (tag != "Ground" && tag != "JumpTrigger")) continue;
            const vec3 local = vec3(glm::inverse(box->transform().localToWorld()) * eng::vec4(p, 1.0f)) - box->center();
            const vec3 half = box->size() * 0.5f;
            if (std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z) return true;
        }
        return false;
    }

    const game::TrackPath& path() const { return engine().scene().requireObjectOfType<game::TrackPath>(); }

    // Every banked stretch of every road ribbon of the level, located on the track path.
    std::vector<BankedStretch> bankedStretches(const PathRuler& ruler) const {
        std::vector<BankedStretch> out;
        for (auto* mr : engine().scene().findObjectsOfType<eng::MeshRenderer>()) {
            const eng::MeshDesc& m = mr->mesh;
            if (m.kind != "ribbon") continue;
            const eng::Transform& t = mr->transform();
            for (size_t i = 0; i < m.path.size() && i < m.bank.size(); ++i) {
                if (std::abs(m.bank[i]) < 0.05f) continue;
                size_t last = i;
                while (last < m.path.size() && last < m.bank.size() && std::abs(m.bank[last]) >= 0.05f) ++last;
                const vec3 first = t.transformPoint(m.path[i > 0 ? i - 1 : 0]);
                const vec3 after = t.transformPoint(m.path[std::min(last, m.path.size() - 1)]);
                out.push_back({ruler.locate(first).first, ruler.locate(after).first});
                i = last;
            }
        }
        return out;
    }

    // The road's width in this level, metres (its ribbons all share one).
    float roadWidth() {
        for (auto* mr : engine().scene().findObjectsOfType<eng::MeshRenderer>())
            if (mr->mesh.kind == "ribbon") return mr->mesh.width;
        return 0.0f;
    }
    bool roadUnder(const PathRuler& ruler, float metres, float offset) {
        const size_t i = std::clamp<size_t>(ruler.indexAt(metres), 1, ruler.points.size() - 1);
        const vec3 a = ruler.points[i - 1], b = ruler.points[i];
        const vec3 spot = a + (b - a) * std::clamp((metres - ruler.at[i - 1]) / glm::distance(a, b), 0.0f, 1.0f) +
                          game::rightOfTravel(a, b) * offset;
        const auto hit = engine().get<eng::PhysicsWorld>().raycast(spot + vec3(0, 4, 0), vec3(0, -1, 0), 12.0f);
        return hit.has_value() && hit->point.y > spot.y - 0.5f;
    }

    // Puts the car on the road `metres` along the path and `offset` right of it, facing along the
    // path at `speed` metres per second.
    void placeOnRoad(const PathRuler& ruler, float metres, float offset, float speed) {
        const size_t i = std::clamp<size_t>(ruler.indexAt(metres), 1, ruler.points.size() - 1);
        const vec3 a = ruler.points[i - 1], b = ruler.points[i];
        const vec3 spot = a + (b - a) * std::clamp((metres - ruler.at[i - 1]) / glm::distance(a, b), 0.0f, 1.0f) +
                          game::rightOfTravel(a, b) * offset;
        const auto hit = engine().get<eng::PhysicsWorld>().raycast(spot + vec3(0, 4, 0), vec3(0, -1, 0), 12.0f);
        ASSERT_TRUE(hit.has_value()) << "no road under " << metres << " m at " << offset << " m";
        const float yaw = std::atan2(b.x - a.x, b.z - a.z);
        const eng::quat facing = glm::angleAxis(yaw, vec3(0, 1, 0));
        vehicle().transform().setPositionAndRotation(hit->point + vec3(0, 0.8f, 0), facing);
        body().setVelocity(facing * vec3(0, 0, speed));
        body().setAngularVelocity(vec3(0.0f));
    }
};

// What the car did about one join: its speed (km/h) kBefore ahead of the join, the lowest within
// kAfter past it, and how far right of the centre line it crossed the join.
struct JoinPass {
    float entry = -1.0f, lowest = 1e9f, side = 0.0f;
    bool reached = false;
};

TEST_F(LevelRoad, CollidesExactlyWhereItIsDrawn) {
    const auto names = levelNames();
    for (size_t lv = 0; lv < names.size(); ++lv) {
        SCOPED_TRACE(names[lv]);
        endEngine();
        loadLevel(static_cast<int>(lv));
        auto& physics = engine().get<eng::PhysicsWorld>();
        const auto surface = roadSurface();
        ASSERT_FALSE(surface.empty());
        int missed = 0;
        for (const SurfacePoint& p : surface) {
            const auto hit = physics.raycast(p.at + p.up * 2.0f, -p.up, 4.0f);
            // Its own mesh, or where a runoff or a hurdle overlaps its end, their top flush with it.
            const bool same = hit && glm::distance(hit->point, p.at) < 0.01f &&
                              (&hit->collider->gameObject() != p.road || dynamic_cast<eng::MeshCollider*>(hit->collider) != nullptr);
            if (!same && ++missed <= 3)
                ADD_FAILURE() << p.road->path() << " drawn at (" << p.at.x << ", " << p.at.y << ", " << p.at.z << ") "
                              << (hit ? "collides " + std::to_string(glm::distance(hit->point, p.at)) + " m away on " + hit->collider->gameObject().path()
                                      : std::string("has nothing to collide with"));
        }
        EXPECT_EQ(missed, 0) << "of " << surface.size() << " points of the drawn road";
    }
}

TEST_F(LevelRoad, BanksIntoEveryTurn) {
    const auto names = levelNames();
    for (size_t lv = 0; lv < names.size(); ++lv) {
        SCOPED_TRACE(names[lv]);
        endEngine();
        loadLevel(static_cast<int>(lv));
        int banked = 0;
        for (auto* mr : engine().scene().findObjectsOfType<eng::MeshRenderer>()) {
            const eng::MeshDesc& d = mr->mesh;
            if (d.kind != "ribbon") continue;
            std::string error;
            const eng::MeshData m = eng::buildMeshData(d, error);
            const eng::Transform& t = mr->transform();
            for (size_t i = 1; i + 1 < d.path.size() && i < d.bank.size(); ++i) {
                if (std::abs(d.bank[i]) < 1.0f) continue;
                const vec3 before = t.transformPoint(d.path[i]) - t.transformPoint(d.path[i - 1]);
                const vec3 after = t.transformPoint(d.path[i + 1]) - t.transformPoint(d.path[i]);
                // Positive: a right-hand turn (+Z ahead, +X right). On a straight, where a bend's bank
                // eases out, the rounded path points wobble by a hundredth of a degree: no turn.
                const float turn = glm::cross(glm::normalize(before), glm::normalize(after)).y;
                if (std::abs(turn) < kStraight) continue;
                // The top surface's two edge points at this path point; which one is on the right.
                vec3 right = t.transformPoint(m.positions[2 * i]), left = t.transformPoint(m.positions[2 * i + 1]);
                if (glm::dot(right - left, game::rightOfTravel(t.transformPoint(d.path[i - 1]), t.transformPoint(d.path[i + 1]))) < 0)
                    std::swap(right, left);
                const float insideLower = turn > 0 ? left.y - right.y : right.y - left.y;
                EXPECT_GT(insideLower, 0.0f) << mr->gameObject().path() << " point " << i << " banks out of its " << (turn > 0 ? "right" : "left")
                                             << "-hand turn";
                ++banked;
            }
        }
        EXPECT_GT(banked, 0) << "no banked turn to check";
    }
}

TEST_F(LevelRoad, GroundVolumesCoverAllOfTheRoadAndTheHurdles) {
    const auto names = levelNames();
    for (size_t lv = 0; lv < names.size(); ++lv) {
        SCOPED_TRACE(names[lv]);
        endEngine();
        loadLevel(static_cast<int>(lv));
        frames(1);  // hurdles take their places
        std::vector<vec3> points;
        for (const SurfacePoint& p : roadSurface()) points.push_back(p.at + p.up * 0.5f);  // where a car's body is
        for (auto* hurdle : engine().scene().findObjectsOfType<game::HurdleMover>()) {
            const auto* platform = hurdle->gameObject().getComponent<eng::BoxCollider>();
            ASSERT_NE(platform, nullptr);
            const vec3 half = platform->size() * 0.5f * 0.95f;
            for (float x : {-1.0f, 0.0f, 1.0f})
                for (float z : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
                    points.push_back(hurdle->transform().transformPoint(platform->center() + vec3(half.x * x, half.y / 0.95f + 0.5f, half.z * z)));
        }
        int uncovered = 0;
        for (const vec3& p : points)
            if (!onGround(p) && ++uncovered <= 3) ADD_FAILURE() << "no ground volume over (" << p.x << ", " << p.y << ", " << p.z << ")";
        EXPECT_EQ(uncovered, 0) << "of " << points.size() << " points";
    }
}

TEST_F(LevelRoad, ACarOffTheCentreLineKeepsItsSpeedThroughEveryCurveJoin) {
    const auto names = levelNames();
    for (size_t lv = 0; lv < names.size(); ++lv) {
        SCOPED_TRACE(names[lv]);
        endEngine();
        loadLevel(static_cast<int>(lv));
        const PathRuler ruler(path().points);
        const std::vector<float> speeds = path().speeds;
        const auto stretches = bankedStretches(ruler);
        EXPECT_FALSE(stretches.empty()) << "the level has no banked curve to test";
        for (const BankedStretch& s : stretches) {
            const float speed = speeds.at(ruler.indexAt((s.begins + s.ends) * 0.5f));
            for (float wide : kOffsets) {
                endEngine();  // each drive starts on a fresh level: a fall ends the run
                loadLevel(static_cast<int>(lv));
                // The first levels' roads are wide enough for the full offset; a narrower one keeps
                // kEdgeRoom between the car and its edge, as a car driven to finish it would.
                const float w = roadWidth();
                const float offset = w >= kWideRoad ? wide : std::copysign(w / 2.0f - kEdgeRoom, wide);
                float runUp = kRunUps[0];
                for (float r : kRunUps)
                    if (roadUnder(ruler, std::max(0.0f, s.begins - r), offset)) {
                        runUp = r;
                        break;
                    }
                // A hurdle in the run-up stands still: the car would leave it off the line it drives.
                for (auto* hurdle : engine().scene().findObjectsOfType<game::HurdleMover>()) hurdle->offset = hurdle->swing = vec3(0.0f);
                frames(5);
                auto& pilot = vehicle().addComponent<game::Autopilot>();
                const auto& car = *vehicle().getComponent<eng::VehicleController>();
                pilot.lateralOffset = offset;
                pilot.steadySpeed = speed;
                placeOnRoad(ruler, std::max(0.0f, s.begins - runUp), offset, speed);
                JoinPass passes[2];
                const float joins[2] = {s.begins, s.ends};
                for (int frame = 0; frame < 30 * 50 && !passes[1].reached && timeScale() > 0.0f; ++frame) {
                    level().currentLevel_Ttime = 999.0f;  // no time limit ends the drive
                    // Pure pursuit 8 m ahead turns the wheels by about two thirds of the bearing to its
                    // target; the lock narrows with speed, so full lock answers the bearing that needs it.
                    pilot.maxSteerDegrees = 1.5f * car.steerLock();
                    frames(1);
                    const auto [along, side] = ruler.locate(vehicle().transform().position());
                    const float kmh = car.forwardSpeedKmh();
                    for (int j = 0; j < 2; ++j) {
                        JoinPass& p = passes[j];
                        if (along < joins[j] - kBefore || p.reached) continue;
                        if (p.entry < 0) p.entry = kmh;
                        if (along <= joins[j]) p.side = side;
                        p.lowest = std::min(p.lowest, kmh);
                        p.reached = along > joins[j] + kAfter;
                    }
                }
                for (int j = 0; j < 2; ++j) {
                    const JoinPass& p = passes[j];
                    if (!p.reached) {
                        ADD_FAILURE() << "join at " << joins[j] << " m, " << offset << " m off centre: the car never got past"
                                      << (p.entry < 0 ? " (it was stopped before)" : "");
                        continue;
                    }
                    EXPECT_GE(p.lowest, 0.8f * p.entry)
                        << "join at " << joins[j] << " m, " << offset << " m off centre: " << p.entry << " -> " << p.lowest << " km/h";
                    EXPECT_NEAR(p.side, offset, 1.5f) << "join at " << joins[j] << " m: the car was not where the test drove it";
                }
            }
        }
    }
}

}  // namespace
}  // namespace gametest
