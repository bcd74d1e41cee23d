// The kerbs of every level as a car meets them: the painted red and white band along both edges of
// the road is flush with it, so a car driven onto it at any speed it reaches and at up to 30 degrees
// keeps every wheel on the surface and stays upright while it is on the band. The driver steers
// back as a player does, a moment after the tyre touches the kerb. Spots by a ramp or a crest are
// left out (there the car leaves the road at speed wherever it drives), and so are speeds faster
// than a car can take the bend the kerb is on.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/procedural_texture.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/level/gameplay_handler.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

using eng::vec3;

constexpr float kSpeedsKmh[] = {30.0f, 60.0f, 90.0f, 130.0f};
constexpr float kAnglesDeg[] = {5.0f, 15.0f, 30.0f};
constexpr float kMaxLift = 0.05f;     // metres a wheel may leave the surface under it
constexpr float kMaxRoll = 20.0f;     // degrees the body may roll from the road's surface
constexpr float kEdgeBand = 0.15f;    // metres inside the road's edge from which a wheel's tyre hangs over it
constexpr float kOffTheRoad = 1.0f;   // metres below a wheel's reach past which the road under it has ended
constexpr float kTopFacing = 0.8f;    // cosine: a surface under a wheel facing further from its up is a side
constexpr int kReactFrames = 5;       // frames after the touch before the driver steers back
constexpr int kWindowFrames = 50;     // frames the drive is watched for after the touch, at most
constexpr size_t kEvery = 5;
constexpr size_t kCrestBehind = 6, kCrestAhead = 14;  // path points about a spot whose pitch must not change...
constexpr float kCrestDegrees = 1.0f;                 // ...by more than this
constexpr float kGrip = 22.0f;        // m/s² of sideways pull the car's tyres hold a bend with, at most          // one kerb spot per this many ribbon path points, both edges

// A spot on one kerb: the road's edge, the kerb's inner line beside it, and the road's frame there.
struct KerbSpot {
    vec3 edge, inner, along, out, up;
    float fastestKmh;  // the fastest a car holds the road there (by the tightest bend near it)
};

// What one drive onto a kerb did while the car was on it.
struct KerbPass {
    bool touched = false;
    float lift = 0.0f;  // metres, the most that any wheel over the road was off it
    float roll = 0.0f;  // degrees from the road's surface, at most
};

class LevelKerbs : public LevelFixture, public testing::WithParamInterface<int> {
protected:
    // Every kerb spot of every road ribbon, away from the ribbon's ends.
    std::vector<KerbSpot> kerbSpots() const {
        const float kerb = eng::RoadTextureDef{}.kerbWidth;
        std::vector<KerbSpot> out;
        for (auto* mr : engine().scene().findObjectsOfType<eng::MeshRenderer>()) {
            if (mr->mesh.kind != "ribbon") continue;
            std::string error;
            const eng::MeshData m = eng::buildMeshData(mr->mesh, error);
            EXPECT_EQ(error, "") << mr->gameObject().path();
            const eng::Transform& t = mr->transform();
            // The top surface's vertices come in pairs, one per edge, one pair per path point.
            const size_t n = mr->mesh.path.size();
            for (size_t i = kEvery - 1; i + 2 < n; i += kEvery) {
                if (nearACrest(mr->mesh.path, i)) continue;
                const vec3 a = t.transformPoint(m.positions[2 * i]), b = t.transformPoint(m.positions[2 * i + 1]);
                const vec3 next = t.transformPoint(m.positions[2 * i + 2]);
                const vec3 along = glm::normalize(next - a);
                vec3 up = glm::normalize(glm::cross(b - a, next - a));
                if (up.y < 0) up = -up;
                const float fastest = std::sqrt(kGrip * tightestRadius(mr->mesh.path, i)) * 3.6f;
                for (const auto& [edge, other] : {std::pair{a, b}, std::pair{b, a}})
                    out.push_back({edge, edge + (other - edge) * kerb, along, glm::normalize(edge - other), up, fastest});
            }
        }
        return out;
    }

    // Whether the road's pitch changes near path point `i` (a ramp, a climb, a crest): a car at
    // speed leaves the road there wherever it drives, kerb or not.
    static bool nearACrest(const std::vector<vec3>& path, size_t i) {
        float low = 90.0f, high = -90.0f;
        for (size_t j = i > kCrestBehind ? i - kCrestBehind : 0; j + 1 < path.size() && j < i + kCrestAhead; ++j) {
            const vec3 d = path[j + 1] - path[j];
            const float pitch = glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
            low = std::min(low, pitch), high = std::max(high, pitch);
        }
        return high - low > kCrestDegrees;
    }

    // The tightest radius of the path's bends near point `i`, metres (a large figure on a straight).
    static float tightestRadius(const std::vector<vec3>& path, size_t i) {
        float tightest = 1e4f;
        for (size_t j = i > kCrestBehind ? i - kCrestBehind : 1; j + 1 < path.size() && j < i + kCrestAhead; ++j) {
            const vec3 a = path[j] - path[j - 1], b = path[j + 1] - path[j];
            const float turn = std::abs(std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z));
            if (turn > 1e-4f) tightest = std::min(tightest, std::hypot(b.x, b.z) / turn);
        }
        return tightest;
    }

    // Every trigger but the ground's is taken away, so that no coin, boost or brake zone changes the
    // car between drives and no fail volume ends the level.
    void onlyTheRoad() {
        for (auto* c : engine().scene().findObjectsOfType<eng::Collider>()) {
            const std::string& tag = c->gameObject().tag();
            if (c->isTrigger() && tag != "Ground" && tag != "JumpTrigger") c->gameObject().setActive(false);
        }
    }

    // Drives onto `k` at `kmh` and `degrees` off the road's direction, and watches the car from the
    // moment its outer tyre touches the kerb until its outer wheels have left the road or
    // kWindowFrames have passed.
    KerbPass driveOnto(const KerbSpot& k, float kmh, float degrees) {
        auto& car = *vehicle().getComponent<eng::VehicleController>();
        auto& physics = engine().get<eng::PhysicsWorld>();
        const float speed = kmh / 3.6f, angle = glm::radians(degrees);
        const vec3 heading = glm::normalize(k.along * std::cos(angle) + k.out * std::sin(angle));
        // The outer tyre's side is about a metre out from the car's middle; it starts a third of a
        // second (and at least 0.4 m) short of the kerb.
        const float tyreOut = std::abs(car.wheels.front().position.x) + 0.16f;
        const float lead = std::max(0.4f, speed * std::sin(angle) * 0.3f);
        const vec3 start = k.inner - k.out * (lead + tyreOut) - k.along * (lead / std::tan(angle));
        KerbPass pass;
        const auto ground = physics.raycast(start + vec3(0, 4, 0), vec3(0, -1, 0), 10.0f);
        if (!ground || ground->point.y < start.y - 1.0f) return pass;  // no road to start from there
        const eng::quat facing = glm::angleAxis(std::atan2(heading.x, heading.z), vec3(0, 1, 0));
        vehicle().transform().setPositionAndRotation(ground->point + vec3(0, 0.75f, 0), facing);
        body().setVelocity(heading * speed);
        body().setAngularVelocity(vec3(0.0f));
        frames(1);
        int touchedAt = -1;
        for (int f = 0; f < 4 * 50 && (touchedAt < 0 || f - touchedAt <= kWindowFrames); ++f) {
            level().currentLevel_Ttime = 999.0f;
            const eng::Transform& t = vehicle().transform();
            eng::DriveInput in;
            in.throttle = std::clamp((kmh - car.forwardSpeedKmh()) * 0.1f, -1.0f, 1.0f);
            if (touchedAt < 0 && glm::dot(t.position() - k.inner, k.out) + tyreOut > 0.0f) touchedAt = f;
            if (touchedAt >= 0 && f - touchedAt >= kReactFrames && glm::dot(t.forward(), k.out) > -0.05f)
                in.steerKeys = glm::dot(t.right(), k.out) > 0.0f ? -1.0f : 1.0f;
            car.setInputOverride(in);
            frames(1);
            if (touchedAt < 0) continue;
            pass.touched = true;
            // A wheel at the road's edge (its tyre half over it) or past it, here or where the road
            // has curved away, has no road under it, or only the road's side: what follows is a car
            // off the road, not on the kerb.
            bool offTheRoad = false;
            for (size_t w = 0; w < car.wheels.size(); ++w) {
                const eng::WheelDef& def = car.wheels[w];
                const vec3 hard = t.transformPoint(def.position);
                const auto under = physics.raycast(hard, -t.up(), 5.0f);
                const float reach = def.suspensionRestLength + car.suspensionTravel + def.radius;
                const bool onTop = under && under->distance < reach + kOffTheRoad && glm::dot(under->normal, t.up()) > kTopFacing;
                if (glm::dot(hard - k.edge, k.out) > -kEdgeBand || !onTop) {
                    offTheRoad = true;
                    continue;
                }
                if (!car.wheelOnGround(static_cast<int>(w))) pass.lift = std::max(pass.lift, under->distance - reach);
            }
            if (offTheRoad) break;
            const vec3 side = glm::normalize(glm::cross(k.up, t.forward()));
            pass.roll = std::max(pass.roll, glm::degrees(std::asin(std::clamp(std::abs(glm::dot(t.up(), side)), 0.0f, 1.0f))));
        }
        car.setInputOverride(std::nullopt);
        return pass;
    }
};

TEST_P(LevelKerbs, EveryKerbIsFlushAtAnySpeedAndAngle) {
    loadLevel(GetParam());
    frames(3);
    onlyTheRoad();
    const auto spots = kerbSpots();
    ASSERT_FALSE(spots.empty());
    int driven = 0, faults = 0;
    for (const KerbSpot& k : spots)
        for (float kmh : kSpeedsKmh)
            for (float degrees : kAnglesDeg) {
                if (kmh > k.fastestKmh) continue;  // no car gets there that fast: it left the road before
                const KerbPass p = driveOnto(k, kmh, degrees);
                if (!p.touched) continue;
                ++driven;
                if ((p.lift > kMaxLift || p.roll > kMaxRoll) && ++faults <= 5)
                    ADD_FAILURE() << "onto the kerb at (" << k.edge.x << ", " << k.edge.y << ", " << k.edge.z << ") at " << kmh << " km/h and "
                                  << degrees << " degrees: a wheel lifted " << p.lift << " m, the car rolled " << p.roll << " degrees";
            }
    EXPECT_EQ(faults, 0) << "of " << driven << " drives onto a kerb";
    EXPECT_GT(driven, static_cast<int>(spots.size())) << "most drives reach their kerb";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelKerbs, testing::Range(0, 15),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace gametest
