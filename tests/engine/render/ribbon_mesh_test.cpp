/*
 * Checks the road geometry that makeRibbon sweeps along a path: width, bank, thickness, texture
 * coordinates and the index ranges of its three slots. Most tests vary a definition, build the
 * mesh and read it back through topEdge, which relies on the top slot's vertices coming first in
 * the vertex arrays. Loops and degenerate paths are also run through validateMeshData.
 */
#include "engine/render/procedural_mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace {

using eng::MeshData;

// The top slot's vertices come in left/right pairs, one pair per path point.
struct TopEdge {
    glm::vec3 left, right, normal;
};

// Point 2, for example, reads vertices 4 and 5. The normal is taken from the left vertex alone.
// The point must be less than the path's length, as nothing here checks it.
TopEdge topEdge(const MeshData& m, size_t point) {
    return {m.positions[2 * point], m.positions[2 * point + 1], m.normals[2 * point]};
}

// A straight 10-unit road with one bank angle for its three points; a short bank list holds its
// last value, so the whole road leans alike.
eng::RibbonDef straight(float bank) {
    eng::RibbonDef d;
    d.path = {{0, 0, 0}, {0, 0, -5}, {0, 0, -10}};
    d.bankDegrees = {bank};
    d.width = 8.0f;
    d.thickness = 0.5f;
    return d;
}

TEST(RibbonMesh, TopSurfaceFollowsThePathAtItsWidthWithThreeSlots) {
    eng::RibbonDef d;
    d.path = {{0, 0, 0}, {0, 1, -10}, {6, 2, -18}, {15, 2, -22}};
    d.width = 6.0f;
    const MeshData m = eng::makeRibbon(d);
    ASSERT_EQ(m.submeshes.size(), 3u);
    for (size_t i = 0; i < d.path.size(); ++i) {
        const TopEdge e = topEdge(m, i);
        EXPECT_LT(glm::length((e.left + e.right) * 0.5f - d.path[i]), 1e-4f) << "point " << i;
        EXPECT_NEAR(glm::length(e.right - e.left), 6.0f, 1e-4f);
        EXPECT_GT(e.normal.y, 0.9f) << "an unbanked road faces up";
    }
    EXPECT_EQ(m.slot(eng::kRibbonTop).firstIndex, 0u);
    // Four points make three segments, each a quad of two triangles: 3 * 6 = 18 indices.
    EXPECT_EQ(m.slot(eng::kRibbonTop).indexCount, (d.path.size() - 1) * 6);
    EXPECT_EQ(m.slot(eng::kRibbonBottom).indexCount, (d.path.size() - 1) * 6);
    // Sides and the two end caps.
    EXPECT_EQ(m.slot(eng::kRibbonSides).indexCount, (d.path.size() - 1) * 12 + 12);
}

TEST(RibbonMesh, PositiveBankLowersTheEdgeLeftOfTravelAndTiltsTheSurface) {
    for (float bank : {-30.0f, 0.0f, 30.0f}) {
        const TopEdge e = topEdge(eng::makeRibbon(straight(bank)), 1);
        // The path runs along -Z, so +X (`right` here) is on the left of travel.
        const float drop = e.left.y - e.right.y;  // positive: the +X edge lower
        // The edges stay 8 apart along the slope, so at 30 degrees one lies 8 * 0.5 = 4 units
        // below the other.
        EXPECT_NEAR(drop, 8.0f * std::sin(glm::radians(bank)), 1e-3f) << bank;
        EXPECT_NEAR(e.normal.y, std::cos(glm::radians(bank)), 1e-4f) << bank;
        EXPECT_NEAR(e.normal.x, std::sin(glm::radians(bank)), 1e-4f) << "the surface faces into the turn";
    }
}

TEST(RibbonMesh, BottomLiesOneThicknessBelowTheTopAlongTheSurfaceNormal) {
    const MeshData m = eng::makeRibbon(straight(20.0f));
    const eng::Submesh bottom = m.slot(eng::kRibbonBottom);
    const TopEdge top = topEdge(m, 0);
    // Found through the slot's first index, so the test does not depend on where the bottom's
    // vertices are stored.
    const uint32_t bottomVertex = m.indices[bottom.firstIndex];
    const glm::vec3 p = m.positions[bottomVertex];
    // Only the distance along the normal is measured, so it makes no difference whether this
    // vertex is on the left or the right.
    EXPECT_NEAR(glm::dot(p - top.left, top.normal), -0.5f, 1e-4f);
    EXPECT_LT(glm::dot(m.normals[bottomVertex], top.normal), -0.99f);
}

TEST(RibbonMesh, UvRunsAcrossTheWidthAndAlongTheDistance) {
    eng::RibbonDef d = straight(0.0f);
    d.uvScale = 0.25f;
    const MeshData m = eng::makeRibbon(d);
    EXPECT_FLOAT_EQ(m.uv0[0].x, 0.0f);  // left edge
    EXPECT_FLOAT_EQ(m.uv0[1].x, 1.0f);  // right edge
    // Vertex 4 is the left edge of point 2, which lies 10 units along the path, so its v is 10 *
    // 0.25 = 2.5.
    EXPECT_FLOAT_EQ(m.uv0[4].y, 10.0f * 0.25f);
}

TEST(RibbonMesh, PerPointUpsCarryTheRoadRoundALoop) {
    eng::RibbonDef d;
    const glm::vec3 centre(0, 10, 0);
    for (int i = 0; i <= 16; ++i) {
        const float a = float(i) / 16 * glm::two_pi<float>();
        d.path.push_back({float(i) * 0.3f, 10.0f - 10.0f * std::cos(a), -10.0f * std::sin(a)});
        // The ups point at a fixed centre while the path drifts 0.3 in x per point, so they tip a
        // little. At point 8 the up is about (-0.23, -0.97, 0), which is why the check below
        // allows some tilt.
        d.ups.push_back(glm::normalize(centre - d.path.back()));
    }
    const MeshData m = eng::makeRibbon(d);
    ASSERT_EQ(eng::validateMeshData(m), "");
    const TopEdge atTop = topEdge(m, 8);  // upside down at the top of the loop
    EXPECT_LT(atTop.normal.y, -0.9f);
}

// The paths give makeRibbon no usable direction in places: no points, one point, repeated points,
// and a climb parallel to the default up.
TEST(RibbonMesh, DegeneratePathsStillGiveADrawablePiece) {
    const std::vector<std::vector<glm::vec3>> paths = {
        {},
        {{1, 2, 3}},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, -4}},
        {{0, 0, 0}, {0, 10, 0}, {0, 20, 0}},  // straight up, along the world up
    };
    for (const auto& path : paths) {
        eng::RibbonDef d;
        d.path = path;
        const MeshData m = eng::makeRibbon(d);
        EXPECT_EQ(eng::validateMeshData(m), "") << path.size() << " points";
        // Normalising a zero-length direction would give NaN, and a NaN length fails this
        // comparison.
        for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
}

TEST(RibbonMesh, ShortBankListHoldsItsLastValue) {
    eng::RibbonDef d = straight(0.0f);
    // Two values for three points: point 2 takes the 45 degrees of point 1, so its normal's y is
    // about 0.707.
    d.bankDegrees = {0.0f, 45.0f};
    const MeshData m = eng::makeRibbon(d);
    EXPECT_NEAR(topEdge(m, 2).normal.y, std::cos(glm::radians(45.0f)), 1e-4f);
}

}  // namespace
