/*
 * Checks the operations on raw mesh data: validation, normal computation and merging. A small
 * valid triangle is the starting point for the validation cases, which damage one thing at a time
 * and look for a fragment of the message. The merge tests place generated ribbons and boxes with
 * matrices, then check the slot ranges, the vertex order and the normals of the result.
 */
#include "engine/render/mesh_data.h"
#include "engine/render/procedural_mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

namespace {

using eng::MeshData;

// Counter-clockwise seen from above: (1,0,0) x (0,0,-1) = (0,1,0), so the face looks up +Y. With
// three vertices, 3 is the smallest index out of range.
MeshData triangle() {
    MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}};
    m.indices = {0, 1, 2};
    return m;
}

TEST(MeshData, ValidationNamesWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(MeshData&)> spoil;
        const char* expected;  // a fragment of the message
    };
    // An empty message means valid, so each fragment has to come from the damage done. The last
    // entry is an empty range, yet it starts at index 1, inside a triangle, and is still refused;
    // the sound range before it makes the message name submesh 1.
    const Case cases[] = {
        {"no vertices", [](MeshData& m) { m.positions.clear(); }, "no vertices"},
        {"normal count", [](MeshData& m) { m.normals = {{0, 1, 0}}; }, "normal count"},
        {"uv0 count", [](MeshData& m) { m.uv0 = {{0, 0}, {1, 1}}; }, "uv0 count"},
        {"uv1 count", [](MeshData& m) { m.uv1 = {{0, 0}}; }, "uv1 count"},
        {"partial triangle", [](MeshData& m) { m.indices.push_back(0); }, "whole number of triangles"},
        {"no triangles", [](MeshData& m) { m.indices.clear(); }, "whole number of triangles"},
        {"index out of range", [](MeshData& m) { m.indices[2] = 3; }, "beyond its 3 vertices"},
        {"nan position", [](MeshData& m) { m.positions[1].y = std::nanf(""); }, "non-finite"},
        {"submesh past the end", [](MeshData& m) { m.submeshes = {{0, 6}}; }, "submesh 0"},
        {"submesh off a triangle", [](MeshData& m) { m.submeshes = {{0, 3}, {1, 0}}; }, "submesh 1"},
    };
    EXPECT_EQ(eng::validateMeshData(triangle()), "");
    for (const Case& c : cases) {
        // A fresh triangle for each case keeps one case's damage out of the next.
        MeshData m = triangle();
        c.spoil(m);
        EXPECT_NE(eng::validateMeshData(m).find(c.expected), std::string::npos) << c.what << ": " << eng::validateMeshData(m);
    }
}

TEST(MeshData, ComputedNormalsFollowTheWindingAndWeighByArea) {
    MeshData m = triangle();
    eng::computeNormals(m);
    for (const glm::vec3& n : m.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));

    // Two faces sharing vertex 0: the larger one dominates its normal.
    MeshData tent;
    // The first face has the cross product (0, 100, 0) and the second (-1, 0, 0). Weighted by
    // area, vertex 0 gets a normal with y of about 0.99995; with equal weights y would be only
    // 0.71 and fail the check below.
    tent.positions = {{0, 0, 0}, {10, 0, 0}, {0, 0, -10}, {0, -1, 0}, {0, 0, 1}};
    tent.indices = {0, 1, 2, 0, 3, 4};
    eng::computeNormals(tent);
    EXPECT_GT(tent.normals[0].y, 0.99f);
}

TEST(MeshData, MergeGathersSlotsAndPlacesEachPart) {
    eng::RibbonDef road;
    road.path = {{0, 0, 0}, {0, 0, -10}};
    const MeshData ribbon = eng::makeRibbon(road);  // three slots
    const MeshData box = eng::makeBox({1, 1, 1});    // one slot
    const glm::mat4 up = glm::translate(glm::mat4(1.0f), {0, 5, 0});
    const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1});
    // The parts point at the meshes, so ribbon and box must live until the merge is done. The
    // ribbon appears twice to show that one mesh can be placed more than once.
    const eng::MeshInstance parts[] = {{&ribbon, glm::mat4(1.0f)}, {&box, up}, {&ribbon, turned}};
    const MeshData merged = eng::mergeMeshes(parts);

    ASSERT_EQ(eng::validateMeshData(merged), "");
    // Slots are matched by number and not appended: parts with 3, 1 and 3 slots give 3, not 7. The
    // box's only slot therefore adds its indices to slot 0, beside those of both ribbons.
    ASSERT_EQ(merged.submeshes.size(), 3u);
    EXPECT_EQ(merged.positions.size(), ribbon.positions.size() * 2 + box.positions.size());
    EXPECT_EQ(merged.slot(0).indexCount, ribbon.slot(0).indexCount * 2 + box.indices.size());
    EXPECT_EQ(merged.slot(1).indexCount, ribbon.slot(1).indexCount * 2);
    EXPECT_EQ(merged.slot(2).firstIndex + merged.slot(2).indexCount, merged.indices.size());

    // Vertices keep the order of the parts, so the box starts right after the first ribbon and the
    // turned ribbon right after the box.
    const size_t boxFirst = ribbon.positions.size();
    EXPECT_EQ(merged.positions[boxFirst], box.positions[0] + glm::vec3(0, 5, 0));
    // The turned ribbon's top faces -X now; its normals turn with it and stay unit length.
    const size_t turnedFirst = boxFirst + box.positions.size();
    EXPECT_NEAR(merged.normals[turnedFirst].x, -1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(merged.normals[turnedFirst]), 1.0f, 1e-5f);
}

TEST(MeshData, MergeScalesNormalsBackToUnitLength) {
    const MeshData box = eng::makeBox({1, 1, 1});
    // An uneven scale changes the length of normals along the stretched axes, so the merge has to
    // normalise them again after transforming.
    const eng::MeshInstance parts[] = {{&box, glm::scale(glm::mat4(1.0f), {4, 1, 0.5f})}};
    for (const glm::vec3& n : eng::mergeMeshes(parts).normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
}

}  // namespace
