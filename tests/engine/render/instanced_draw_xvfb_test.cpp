// Instanced draws in a window: many copies of one mesh in one draw call give the picture their
// separate draws give, at every quality, and a draw that casts no shadow stays out of the shadow map.
#include "tests/engine/render/gl_test_scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace {

using render_test::GlScene;

// A ring of squashed puffs around the box, some half inside the ground, and one behind the camera.
std::vector<glm::mat4> puffRing() {
    // Radius cycles through 2.5, 4 and 5.5 m and height through -0.6, -0.1, 0.4 and 0.9, with
    // scales on cycles of 2 and 5, so neighbours differ in both place and shape. For i = 5 that
    // gives r = 5.5, y = -0.1 and a scale of (2, 0.5, 1).
    std::vector<glm::mat4> models;
    for (int i = 0; i < 24; ++i) {
        const float a = float(i) / 24.0f * glm::two_pi<float>();
        const float r = 2.5f + float(i % 3) * 1.5f;
        glm::mat4 m = glm::translate(glm::mat4(1.0f), {r * std::cos(a), -0.6f + float(i % 4) * 0.5f, r * std::sin(a)});
        models.push_back(glm::scale(m, {1.0f + float(i % 2), 0.5f, 1.0f + float(i % 5) * 0.2f}));
    }
    // The fixture's eye is at (5, 3.2, 7) looking towards (0, 0.3, 0). This point is offset from
    // the eye by (5, 2.8, 7), almost exactly opposite to the view, so it lies about 9 m behind.
    // Moving the fixture's camera can bring it into view and break the culling check.
    models.push_back(glm::translate(glm::mat4(1.0f), {10.0f, 6.0f, 14.0f}));  // behind the camera
    return models;
}

// Pixels whose colours differ by more than `tolerance` in any channel.
int differingPixels(const eng::PixelImage& a, const eng::PixelImage& b, int tolerance = 2) {
    // Both images must have the same size, because b is read with a's bounds. Alpha is not
    // compared.
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c])) > tolerance) {
                    ++n;
                    // Leaving the channel loop here counts a pixel once even when several channels
                    // differ.
                    break;
                }
    return n;
}

TEST_F(GlScene, InstancedCopiesDrawWhatSeparateDrawsOfThemDraw) {
    eng::CloudPuffDef def;
    def.radius = 1.0f;
    def.seed = 7;
    const eng::MeshData puffData = eng::makeCloudPuff(def);
    const eng::MeshHandle puff = renderer->createMesh(puffData);
    // Triangles per copy, used below to turn a difference in triangle totals back into a number of
    // copies.
    const int puffTriangles = int(puffData.indices.size() / 3);
    eng::Material white;
    white.baseColor = {0.95f, 0.97f, 1.0f, 1.0f};
    white.emissive = {0.2f, 0.22f, 0.25f};
    white.specular = 0.0f;
    const std::vector<glm::mat4> models = puffRing();

    for (eng::Quality q : {eng::Quality::Low, eng::Quality::Medium, eng::Quality::High}) {
        SCOPED_TRACE("quality " + std::to_string(int(q)));
        renderer->setQuality(q);
        render();  // the quality's buffers and programs are made on its first frame
        // Stats of the box and ground alone at this quality. The later counts are compared with
        // these, so the scene's own draws cancel out.
        const eng::RenderStats base = renderer->stats();
        const eng::PixelImage separate = render([&](eng::Renderer& r) {
            for (const glm::mat4& m : models) {
                eng::DrawItem item;
                item.mesh = puff;
                item.materials = {&white, 1};
                item.model = m;
                r.submit(item);
            }
        });
        const eng::RenderStats apart = renderer->stats();
        const eng::PixelImage together = render([&](eng::Renderer& r) {
            eng::InstancedDrawItem item;
            item.mesh = puff;
            item.materials = {&white, 1};
            // The item refers to the whole list, including the copy behind the camera, so leaving
            // that one out is up to the renderer.
            item.models = models;
            r.submitInstanced(item);
        });
        const eng::RenderStats batched = renderer->stats();

        // The two paths may differ slightly, by less than a thousandth of the picture. At 480 by
        // 270 that is fewer than 129 pixels.
        EXPECT_LT(differingPixels(separate, together), separate.width * separate.height / 1000);
        EXPECT_EQ(batched.triangles, apart.triangles) << "the same copies survive culling";
        // Culled copies add no triangles, so the growth over the plain scene divided by one puff's
        // triangles is the number of copies drawn.
        const int copiesInView = (apart.triangles - base.triangles) / puffTriangles;
        EXPECT_GT(copiesInView, 12) << "most of the ring is in view";
        EXPECT_LT(copiesInView, int(models.size())) << "the copy behind the camera is culled";
        // Separate draws cost one call per visible copy, while the batch below costs one call in
        // total for the same triangles.
        EXPECT_EQ(apart.drawCalls, base.drawCalls + copiesInView);
        EXPECT_EQ(batched.drawCalls, base.drawCalls + 1) << "one call for every copy in view";
        if (q != eng::Quality::Low) {
            EXPECT_EQ(batched.shadowDrawCalls, base.shadowDrawCalls + 1) << "one shadow call for the copies";
        }
    }
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().back());
}

TEST_F(GlScene, CopiesWhollyPastTheFogsEndAreNotDrawn) {
    const eng::MeshHandle ball = renderer->createMesh(eng::makeSphere(1.0f, 6, 8));
    // Repeats the eye and target of the camera set in the fixture's SetUp. The distances below are
    // true view distances only while the two agree.
    const glm::vec3 eye(5, 3.2f, 7), ahead = glm::normalize(glm::vec3(0, 0.3f, 0) - eye);
    struct Case {
        float distance;  // metres from the eye along the view; the fog ends at 400
        int drawn;
    };
    // The ball has a radius of 1 m and the fog ends at 400 m. At 400.5 its near side is at 399.5
    // and it must still be drawn; at 402 the near side is at 401 and it must go. Culling by centre
    // alone would fail the 400.5 case.
    for (const Case c : {Case{300.0f, 1}, Case{400.5f, 1}, Case{402.0f, 0}, Case{1500.0f, 0}}) {
        SCOPED_TRACE(c.distance);
        const glm::mat4 at = glm::translate(glm::mat4(1.0f), eye + ahead * c.distance);
        render([&](eng::Renderer& r) {
            eng::InstancedDrawItem item;
            item.mesh = ball;
            item.models = {&at, 1};
            r.submitInstanced(item);
        });
        // The box and ground go through submit and are not part of this count, so it is 1 or 0 for
        // the single ball.
        EXPECT_EQ(renderer->stats().instances, c.drawn) << "a unit ball reaches a metre nearer than its centre";
    }
}

TEST_F(GlScene, CopiesThatCastNoShadowStayOutOfTheShadowMap) {
    // A wide slab hanging over the box, between it and the sun: casting, it would darken the box's lit face.
    const eng::MeshHandle slab = renderer->createMesh(eng::makeBox({1, 1, 1}));
    eng::Material grey;
    grey.baseColor = {0.6f, 0.6f, 0.6f, 1.0f};
    // A point on the box's +X face, the side turned to the sun. It is both the spot to be shaded
    // and the spot measured.
    const glm::vec3 face(1.0f, 0.0f, 0.2f);
    // The slab's centre sits 4 m from that point towards the sun, at about (4.0, 2.4, -0.7). The
    // line from the eye to the point passes in front of it at z of about 5, beyond the slab's edge
    // at 1.3, so the slab can shade the point without hiding it.
    const glm::mat4 over = glm::scale(glm::translate(glm::mat4(1.0f), face + render_test::kSun * 4.0f), {4.0f, 0.3f, 4.0f});
    renderer->setQuality(eng::Quality::Medium);
    const eng::PixelImage open = render();
    // Shadow calls of the scene without the slab, the base for the count in each case.
    const int plainShadowCalls = renderer->stats().shadowDrawCalls;
    struct Case {
        const char* name;
        bool instanced;
        bool casts;
    };
    for (const Case c : {Case{"separate, casting", false, true}, Case{"separate, not casting", false, false},
                         Case{"instanced, casting", true, true}, Case{"instanced, not casting", true, false}}) {
        SCOPED_TRACE(c.name);
        const eng::PixelImage img = render([&](eng::Renderer& r) {
            if (c.instanced) {
                eng::InstancedDrawItem item;
                item.mesh = slab;
                item.materials = {&grey, 1};
                item.models = {&over, 1};
                item.castShadows = c.casts;
                r.submitInstanced(item);
            } else {
                eng::DrawItem item;
                item.mesh = slab;
                item.materials = {&grey, 1};
                item.model = over;
                item.castShadows = c.casts;
                r.submit(item);
            }
        });
        EXPECT_EQ(renderer->stats().shadowDrawCalls, plainShadowCalls + (c.casts ? 1 : 0));
        const glm::ivec2 at = project(face);
        // Dividing by the same patch of the open picture cancels the face's own colour and
        // shading, leaving about 1 when nothing changed and less when the slab's shadow falls
        // there.
        const float ratio = render_test::luminance(render_test::patch(img, at)) / render_test::luminance(render_test::patch(open, at));
        if (c.casts) {
            EXPECT_LT(ratio, 0.85f) << "the slab shades the lit face";
        } else {
            EXPECT_GT(ratio, 0.97f) << "the lit face keeps its light";
        }
    }
}

}  // namespace
