/*
 * Checks the calculations behind rendering: frustum culling, camera matrices, shadow volume
 * fitting, draw sort keys, handle reuse and clamping of saved quality levels. The camera and
 * shadow tests push known world points through the matrices and judge where they land after the
 * divide by w. The sort tests compare pairs of keys, since their order matters and not their
 * values.
 */
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/draw_sort.h"
#include "engine/render/frustum.h"
#include "engine/render/handle_pool.h"
#include "engine/render/render_quality.h"
#include "engine/render/shadow_fit.h"
#include "engine/render/view_projection.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

TEST(Frustum, CullsSpheresOutsideAnyPlane) {
    const eng::CameraParams camera{eng::cameraView(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)), 60.0f, 0.1f, 100.0f};
    // The planes come from projection times view, so the spheres below are given in world space.
    const eng::Frustum f(eng::cameraProjection(camera, 16.0f / 9.0f) * camera.view);
    struct Case {
        glm::vec3 centre;
        float radius;
        bool visible;
    };
    // The straddling rows show why the radius counts. At z 100.5 with radius 1 a sphere reaches
    // back to 99.5, inside the far plane at 100; at z -5 with radius 6 it reaches forward to 1,
    // past the near plane at 0.1.
    const Case cases[] = {
        {{0, 0, 10}, 1, true},     {{0, 0, -10}, 1, false},   // ahead, behind
        {{0, 0, 150}, 1, false},   {{0, 0, 100.5f}, 1, true}, // beyond far, straddling far
        {{100, 0, 10}, 1, false},  {{0, -100, 10}, 1, false}, // off to the side, below
        {{0, 0, -5}, 6, true},                                 // behind but large enough to reach in
    };
    for (const Case& c : cases) EXPECT_EQ(f.intersectsSphere(c.centre, c.radius), c.visible) << c.centre.x << "," << c.centre.z;
}

// However a camera is turned, what lies to its right (Transform::right) is drawn on the right
// of the screen and what lies above it at the top: the view keeps the world's handedness.
TEST(CameraMatrices, TheCamerasRightAndUpAreTheScreensRightAndTop) {
    eng::Engine engine(eng::EngineDef{"", "", false});
    eng::GameObject& go = engine.scene().createObject("Camera");
    const eng::Camera& cam = go.addComponent<eng::Camera>();
    // Held by reference, so it shows each new pose set in the loop below.
    const eng::Transform& t = go.transform();
    // Degrees about x, y and z. The mixed turns matter: a mirrored axis could go unseen in a pose
    // that is only turned about one axis.
    const glm::vec3 turns[] = {{0, 0, 0}, {0, 90, 0}, {0, -135, 0}, {30, 200, 0}, {-20, 45, 15}};
    for (const glm::vec3& turn : turns) {
        SCOPED_TRACE(std::to_string(turn.x) + ", " + std::to_string(turn.y) + ", " + std::to_string(turn.z));
        go.transform().setPositionAndRotation({3, -2, 7}, eng::eulerDegrees(turn));
        const eng::CameraParams p = cam.params();
        const glm::mat4 viewProj = eng::cameraProjection(p, 16.0f / 9.0f) * p.view;
        // Projects a world point to normalized device coordinates, where x grows to the right, y
        // grows upwards and the middle of the screen is 0, 0.
        auto ndc = [&](glm::vec3 world) {
            const glm::vec4 c = viewProj * glm::vec4(world, 1.0f);
            return glm::vec3(c) / c.w;
        };
        const glm::vec3 ahead = t.position() + t.forward() * 10.0f;
        EXPECT_NEAR(ndc(ahead).x, 0.0f, 1e-4f);
        EXPECT_NEAR(ndc(ahead).y, 0.0f, 1e-4f);
        EXPECT_GT(ndc(ahead + t.right() * 2.0f).x, 0.1f) << "right of the camera, right of the screen";
        EXPECT_NEAR(ndc(ahead + t.right() * 2.0f).y, 0.0f, 1e-4f);
        EXPECT_GT(ndc(ahead + t.up() * 2.0f).y, 0.1f) << "above the camera, top of the screen";
        // Compares points 10 and 5 units ahead: depth must grow with distance, and the farther one
        // must still lie in front of the far limit of 1.
        EXPECT_GT(ndc(ahead).z, ndc(t.position() + t.forward() * 5.0f).z) << "farther is deeper";
        EXPECT_LT(ndc(ahead).z, 1.0f);
    }
}

// Gives a world point's place in the shadow map, with -1 to 1 spanning the map on each axis. One
// texel of a map N wide is therefore 2/N in these units.
glm::vec3 toShadowMap(const eng::ShadowVolume& v, glm::vec3 p) {
    const glm::vec4 c = v.viewProjection * glm::vec4(p, 1.0f);
    return glm::vec3(c) / c.w;
}

TEST(ShadowFit, FocusSitsInTheMiddleAndSunwardCastersProjectOntoIt) {
    const glm::vec3 sun = glm::normalize(glm::vec3(0.4f, 0.8f, 0.3f));
    const glm::vec3 focus(12, 40, -30);
    const eng::ShadowVolume v = eng::fitShadowVolume(sun, focus, 20.0f, 100.0f, 1024);
    // A radius of 20 makes the map 40 units wide, so a texel covers 40/1024, about 0.039 units.
    EXPECT_NEAR(v.texelSize, 40.0f / 1024.0f, 1e-6f);
    const glm::vec3 f = toShadowMap(v, focus);
    // The volume moves in whole texels, so the focus may sit up to one texel off centre: 2/1024,
    // about 0.00195, with one percent of slack for rounding.
    EXPECT_LT(std::abs(f.x), 2.0f / 1024.0f * 1.01f) << "within a texel of the centre";
    EXPECT_LT(std::abs(f.y), 2.0f / 1024.0f * 1.01f);
    // The light's rays are parallel, so a point moved straight towards the sun keeps its x and y
    // and changes only in depth. 90 units is inside the caster distance of 100; the 120 used below
    // is outside it.
    const glm::vec3 caster = toShadowMap(v, focus + sun * 90.0f);
    EXPECT_NEAR(caster.x, f.x, 1e-4f);
    EXPECT_NEAR(caster.y, f.y, 1e-4f);
    EXPECT_LT(caster.z, f.z) << "nearer the sun is nearer in the map";
    EXPECT_GT(caster.z, -1.0f) << "inside the depth range";
    EXPECT_LT(toShadowMap(v, focus + sun * 120.0f).z, -1.0f) << "beyond the caster distance";
    EXPECT_LT(toShadowMap(v, focus - sun * 15.0f).z, 1.0f) << "receivers below the focus";
}

TEST(ShadowFit, MovingTheFocusMovesTheMapInWholeTexels) {
    const glm::vec3 sun = glm::normalize(glm::vec3(-0.3f, 1.0f, 0.5f));
    const int size = 512;
    const glm::vec3 world(3, 0, 4);  // a fixed point on the ground
    const glm::vec3 first = toShadowMap(eng::fitShadowVolume(sun, {0, 0, 0}, 25.0f, 50.0f, size), world);
    for (float step : {0.013f, 0.21f, 1.7f, 4.33f}) {
        const glm::vec3 moved = toShadowMap(eng::fitShadowVolume(sun, {step, 0, -step * 0.5f}, 25.0f, 50.0f, size), world);
        // Half the map size turns map units into texels, 256 per unit here. A texel covers 50/512,
        // about 0.098 units, so the steps run from a small part of a texel to dozens. A shift that
        // was not a whole number would make shadow edges crawl as the focus moves.
        const glm::vec2 texels = (glm::vec2(moved) - glm::vec2(first)) * (size * 0.5f);
        EXPECT_NEAR(texels.x, std::round(texels.x), 1e-2f) << step;
        EXPECT_NEAR(texels.y, std::round(texels.y), 1e-2f) << step;
    }
}

// A sun parallel to the world's up leaves a cross product with that axis at zero length, and
// normalising it would fill the matrix with NaN. The finite checks catch that.
TEST(ShadowFit, SunStraightUpStillGivesAVolume) {
    const eng::ShadowVolume v = eng::fitShadowVolume({0, 1, 0}, {0, 0, 0}, 10.0f, 10.0f, 256);
    const glm::vec3 p = toShadowMap(v, {5, 0, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // 5 units out of a radius of 10 is 0.5, with the sign left open. The tolerance leaves room for
    // one texel of snapping, 2/256 or about 0.0078.
    EXPECT_NEAR(std::abs(p.x), 0.5f, 0.01f);
}

TEST(DrawSort, OpaqueKeysOrderByShaderThenTexturesThenMaterialThenMesh) {
    using eng::opaqueDrawKey;
    // In each pair the smaller key has larger values in its lower fields, so the order holds only
    // if the higher field outweighs them together.
    EXPECT_LT(opaqueDrawKey(0, 9, 9, 9, 9), opaqueDrawKey(1, 0, 0, 0, 0));
    EXPECT_LT(opaqueDrawKey(1, 2, 9, 9, 9), opaqueDrawKey(1, 3, 0, 0, 0));
    EXPECT_LT(opaqueDrawKey(1, 2, 3, 9, 9), opaqueDrawKey(1, 2, 4, 0, 0));
    EXPECT_LT(opaqueDrawKey(1, 2, 3, 4, 9), opaqueDrawKey(1, 2, 3, 5, 0));
    EXPECT_LT(opaqueDrawKey(1, 2, 3, 4, 5), opaqueDrawKey(1, 2, 3, 4, 6));
    // Overflowing a field must not spill into the field above it.
    EXPECT_EQ(opaqueDrawKey(0, 0, 0, 0, 0x100000u), opaqueDrawKey(0, 0, 0, 0, 0));
    // 0x1000 has only bit 12 set. Equality with the zero key shows that the bit is dropped and not
    // carried into the shader field.
    EXPECT_EQ(opaqueDrawKey(0, 0x1000u, 0, 0, 0), opaqueDrawKey(0, 0, 0, 0, 0));
}

// Blended surfaces must be drawn from far to near to mix correctly, so an ascending sort needs
// smaller keys for greater depths. Negative and NaN depths count as 0, which gives them a definite
// place in the order.
TEST(DrawSort, BlendedKeysRunFarToNear) {
    EXPECT_LT(eng::blendedDrawKey(100.0f), eng::blendedDrawKey(10.0f));
    EXPECT_LT(eng::blendedDrawKey(10.5f), eng::blendedDrawKey(10.0f));
    EXPECT_EQ(eng::blendedDrawKey(-3.0f), eng::blendedDrawKey(0.0f));
    EXPECT_EQ(eng::blendedDrawKey(std::nanf("")), eng::blendedDrawKey(0.0f));
}

TEST(HandlePool, StaleHandlesNameNothingEvenAfterTheSlotIsReused) {
    eng::HandlePool<int, struct TestTag> pool;
    const auto a = pool.add(1);
    const auto b = pool.add(2);
    EXPECT_EQ(*pool.get(a), 1);
    EXPECT_EQ(pool.remove(a), 1);
    EXPECT_EQ(pool.get(a), nullptr);
    // Removing through a stale handle yields an empty optional and leaves the pool as it was.
    EXPECT_FALSE(pool.remove(a).has_value());
    // The new handle shares its index with the removed one, so the index alone cannot tell them
    // apart. The rest of the handle must differ, or the old one would reach the 3.
    const auto c = pool.add(3);
    EXPECT_EQ(c.index, a.index) << "the slot is reused";
    EXPECT_EQ(pool.get(a), nullptr);
    EXPECT_EQ(*pool.get(c), 3);
    EXPECT_EQ(*pool.get(b), 2);
    EXPECT_EQ(pool.get({}), nullptr);
    // Index 77 lies beyond the slots in use and must give null, not a read past the storage.
    EXPECT_EQ(pool.get({77, 1}), nullptr);
    EXPECT_EQ(pool.size(), 2u);
}

// Levels below the range become Low and levels above it High, so a stored -4 or 9 still selects a
// real quality.
TEST(Quality, SavedLevelsOutOfRangeAreClamped) {
    EXPECT_EQ(eng::qualityFromLevel(-4), eng::Quality::Low);
    EXPECT_EQ(eng::qualityFromLevel(1), eng::Quality::Medium);
    EXPECT_EQ(eng::qualityFromLevel(9), eng::Quality::High);
}

}  // namespace
