/*
 * Checks meshes from the procedural builders as plain data, with no window or GPU. One
 * parameterised test holds a list of primitives to the same structural rules, so a new builder
 * joins them by an entry in the instantiation list. The tests after it pin what differs by shape:
 * counts and bounds, clamping of poor parameters, where a lathe gets caps, and how seed and jitter
 * act.
 */
#include "engine/render/procedural_mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

using eng::MeshData;

// `t` is the offset of the triangle's first index, so callers step it by 3. The result is left
// unnormalised: its length is twice the area, which exposes a collapsed triangle.
glm::vec3 faceNormal(const MeshData& m, size_t t) {
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    return glm::cross(b - a, c - a);
}

struct Primitive {
    std::string name;
    std::function<MeshData()> make;
    // The origin must lie strictly inside: a base in the plane y = 0 has centroids at right angles
    // to its normal and would fail the strict test.
    bool convexAroundOrigin;  // every face looks away from the origin
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Primitive's namespace.
void PrintTo(const Primitive& p, std::ostream* os) { *os << p.name; }

class EveryPrimitive : public testing::TestWithParam<Primitive> {};

TEST_P(EveryPrimitive, IsUploadableWithUnitNormalsAgreeingWithWindingAndLightmapUvsInRange) {
    const MeshData m = GetParam().make();
    // An empty string means no fault. These checks are ASSERTs because the loops below index
    // positions and normals without bounds checks.
    ASSERT_EQ(eng::validateMeshData(m), "");
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uv0.size(), m.positions.size());
    ASSERT_EQ(m.uv1.size(), m.positions.size());
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (const glm::vec2& uv : m.uv1) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
    int wrongWay = 0, degenerate = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 f = faceNormal(m, t);
        // A triangle without area has a zero normal and would fail the winding checks too;
        // skipping it keeps the two counts apart.
        if (glm::length(f) < 1e-9f) {
            ++degenerate;
            continue;
        }
        // Counter-clockwise winding must agree with the stored normals (back-face culling and lighting).
        for (int k = 0; k < 3; ++k)
            if (glm::dot(f, m.normals[m.indices[t + k]]) <= 0.0f) ++wrongWay;
        // On the 2 x 3 x 4 box, centroids on the +X face have x = 1 and the normal points along
        // +X, so the dot product is positive; reversed winding makes it negative.
        if (GetParam().convexAroundOrigin) {
            const glm::vec3 centroid = (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.0f;
            if (glm::dot(f, centroid) <= 0.0f) ++wrongWay;
        }
    }
    EXPECT_EQ(wrongWay, 0);
    EXPECT_EQ(degenerate, 0);
    size_t covered = 0;
    for (size_t s = 0; s < m.slotCount(); ++s) covered += m.slot(s).indexCount;
    EXPECT_EQ(covered, m.indices.size()) << "every triangle belongs to one slot";
}

INSTANTIATE_TEST_SUITE_P(
    Procedural, EveryPrimitive,
    testing::Values(Primitive{"box", [] { return eng::makeBox({2, 3, 4}); }, true},
                    Primitive{"cylinder", [] { return eng::makeCylinder(1.5f, 2.0f, 16); }, true},
                    Primitive{"sphere", [] { return eng::makeSphere(2.0f, 8, 12); }, true},
                    Primitive{"cloud", [] { return eng::makeCloudPuff({}); }, false},
                    Primitive{"lathe frustum", [] { return eng::makeLathe({{{2, -1}, {1, 1}}, 8}); }, true},
                    Primitive{"lathe terraced rock", [] {
                                  return eng::makeLathe({{{3, 0}, {3, 2}, {2, 2}, {2, 4}, {0.5f, 5}, {0, 5.5f}}, 7, 0.3f, 5});
                              }, false},
                    Primitive{"lathe ring", [] { return eng::makeLathe({{{7, 0}, {9, 0}, {9, 1}, {7, 1}, {7, 0}}, 12, 0.2f}); }, false},
                    Primitive{"ribbon", [] {
                                  eng::RibbonDef d;
                                  d.path = {{0, 0, 0}, {0, 0, -10}, {5, 1, -18}, {12, 2, -20}};
                                  d.bankDegrees = {0, 10, 25, 0};
                                  return eng::makeRibbon(d);
                              }, false},
                    Primitive{"vertical loop", [] {
                                  eng::RibbonDef d;
                                  // Twenty-five points close a circle of radius 10 about (0, 10,
                                  // 0), leaving the origin towards -Z. At i = 6 the point is (0,
                                  // 10, -10) and its up, towards the centre, is (0, 0, 1); at i =
                                  // 12 the up points straight down.
                                  for (int i = 0; i <= 24; ++i) {
                                      const float a = float(i) / 24 * glm::two_pi<float>();
                                      d.path.push_back({0.0f, 10.0f - 10.0f * std::cos(a), -10.0f * std::sin(a)});
                                      d.ups.push_back(glm::normalize(glm::vec3(0, 10, 0) - d.path.back()));
                                  }
                                  // The last angle is a full turn only to float precision, so both
                                  // ends are given exactly the same up.
                                  d.ups.front() = d.ups.back() = {0, 1, 0};
                                  return eng::makeRibbon(d);
                              }, false}),
    [](const testing::TestParamInfo<Primitive>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, and they must be
        // unique: "lathe ring" becomes "lathe_ring".
        std::string n = info.param.name;
        for (char& c : n) if (c == ' ') c = '_';
        return n;
    });

TEST(ProceduralMesh, CountsAndBoundsFollowTheParameters) {
    const MeshData box = eng::makeBox({2, 4, 6});
    EXPECT_EQ(box.positions.size(), 24u);
    EXPECT_EQ(box.indices.size(), 36u);
    const eng::MeshBounds bb = eng::computeBounds(box);
    EXPECT_EQ(bb.min, glm::vec3(-1, -2, -3));
    EXPECT_EQ(bb.max, glm::vec3(1, 2, 3));

    const MeshData cyl = eng::makeCylinder(1.0f, 2.0f, 10);
    EXPECT_EQ(cyl.indices.size(), 10u * 12u);  // two per side quad, one per cap wedge, two caps
    const eng::MeshBounds cb = eng::computeBounds(cyl);
    EXPECT_NEAR(cb.min.y, -1.0f, 1e-6f);
    EXPECT_NEAR(cb.max.y, 1.0f, 1e-6f);
    EXPECT_NEAR(cb.max.z, 1.0f, 1e-6f);

    const MeshData sphere = eng::makeSphere(3.0f, 6, 8);
    EXPECT_EQ(sphere.positions.size(), 7u * 9u);
    // Four middle rings give 4 * 8 * 2 = 64 triangles and two pole rings 2 * 8 = 16; 80 triangles
    // make 240 indices.
    EXPECT_EQ(sphere.indices.size(), 6u * 8u * 5u);  // poles have one triangle per segment, not two
    for (const glm::vec3& p : sphere.positions) EXPECT_NEAR(glm::length(p), 3.0f, 1e-4f);
}

TEST(ProceduralMesh, TooFewSegmentsAndZeroSizesAreClampedToValidMeshes) {
    EXPECT_EQ(eng::validateMeshData(eng::makeCylinder(1.0f, 1.0f, 1)), "");
    // One segment is raised to three: 3 * 12 = 36 indices.
    EXPECT_EQ(eng::makeCylinder(1.0f, 1.0f, 1).indices.size(), 3u * 12u);
    EXPECT_EQ(eng::validateMeshData(eng::makeSphere(0.0f, 0, 0)), "");
    EXPECT_EQ(eng::validateMeshData(eng::makeBox({0, 0, 0})), "");
    // Normals got by normalising a zero length would be NaN, which fails this comparison.
    for (const glm::vec3& n : eng::makeBox({0, 0, 0}).normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-6f);
}

TEST(ProceduralMesh, LatheCapsItsEndsOffTheAxisAndNoneOfARing) {
    struct Case {
        const char* name;
        eng::LatheDef def;
        size_t triangles;
        glm::vec3 min, max;
    };
    // Per segment, a profile edge costs two triangles, or one if it meets the axis, and a cap
    // costs one: the cone has 4 + 4 = 8. The last three profiles span no surface and become a
    // cylinder of radius 0.5 and height 1, with 8 side and 8 cap triangles.
    const Case cases[] = {
        {"frustum: sides and two caps", {{{2, -1}, {1, 1}}, 8}, 8 * 2 + 8 * 2, {-2, -1, -2}, {2, 1, 2}},
        {"cone: a point on top needs no cap", {{{1, 0}, {0, 3}}, 4}, 4 + 4, {-1, 0, -1}, {1, 3, 1}},
        {"spindle: both ends on the axis", {{{0, 0}, {1, 1}, {0, 2}}, 4}, 4 * 2, {-1, 0, -1}, {1, 2, 1}},
        {"ring: the profile closes on itself", {{{7, 0}, {9, 0}, {9, 1}, {7, 1}, {7, 0}}, 8}, 4 * 8 * 2, {-9, 0, -9}, {9, 1, 9}},
        {"too short a profile: a 1 m cylinder", {{{3, 0}}, 4}, 4 * 4, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"a profile on the axis alone: the same", {{{0, 0}, {0, 3}}, 4}, 4 * 4, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"a point twice: the same", {{{2, 1}, {2, 1}}, 4}, 4 * 4, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData m = eng::makeLathe(c.def);
        EXPECT_EQ(m.indices.size(), 3 * c.triangles);
        EXPECT_EQ(m.positions.size(), m.indices.size()) << "flat shaded: every facet has its own corners";
        const eng::MeshBounds b = eng::computeBounds(m);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(b.min[axis], c.min[axis], 0.05f) << "axis " << axis;
            EXPECT_NEAR(b.max[axis], c.max[axis], 0.05f) << "axis " << axis;
        }
    }
}

TEST(ProceduralMesh, LatheJitterMovesRadiiWithinItsShareRepeatablyForASeed) {
    auto rock = [](uint32_t seed, float jitter) { return eng::makeLathe({{{4, 0}, {4, 2}, {0, 3}}, 9, jitter, seed}); };
    const MeshData a = rock(2, 0.25f), b = rock(2, 0.25f), c = rock(3, 0.25f), wild = rock(2, 5.0f);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_NE(a.positions, c.positions);
    float least = 1e9f, most = 0.0f;
    for (const glm::vec3& p : a.positions) {
        const float r = std::hypot(p.x, p.z);
        // Leaves out the tip at height 3 and points on the axis, whose zero radius would spoil the
        // minimum.
        if (p.y < 2.5f && r > 1e-3f) least = std::min(least, r), most = std::max(most, r);
        EXPECT_TRUE(p.y == 0.0f || p.y == 2.0f || p.y == 3.0f) << "jitter leaves the heights";
    }
    // A share of 0.25 on a radius of 4 allows 3 to 5.
    EXPECT_GE(least, 4.0f * 0.75f - 1e-4f);
    EXPECT_LE(most, 4.0f * 1.25f + 1e-4f);
    EXPECT_GT(most - least, 0.5f) << "a rock, not a cylinder";
    // The requested 5.0 acts as 0.5, so the radius stays within 4 * 1.5 = 6.
    for (const glm::vec3& p : wild.positions) EXPECT_LE(std::hypot(p.x, p.z), 4.0f * 1.5f + 1e-4f) << "jitter is clamped to half";
}

TEST(ProceduralMesh, CloudPuffIsRepeatableForASeed) {
    auto puff = [](uint32_t seed) {
        eng::CloudPuffDef d;
        d.seed = seed;
        return eng::makeCloudPuff(d);
    };
    const MeshData a = puff(3), b = puff(3), c = puff(4);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_NE(a.positions, c.positions);
    const eng::MeshBounds bounds = eng::computeBounds(a);
    EXPECT_LT(bounds.max.y - bounds.min.y, bounds.max.x - bounds.min.x) << "puffs are flattened";
}

}  // namespace
