/*
 * Renders a small scene of a box on the ground under a sky through the real GL renderer, reads the
 * picture back and checks colours at chosen points. World points are projected to pixels, so the
 * checks follow the fixture's camera and must use a picture taken with that same camera. Tests
 * change the fixture's renderer, frame or box material before rendering, and gtest builds a new
 * fixture for each test, so these changes do not carry over. Statistics describe the latest frame
 * and are read or copied before the next one, while log counts add up over a whole test. Most
 * colour checks compare regions or allow a tolerance instead of demanding exact values.
 */
#include "gl_test_scene.h"

#include "engine/render/gl_shader_sources.h"
#include "engine/render/image_io.h"

#include <gtest/gtest.h>

namespace {

using render_test::GlScene;
using render_test::luminance;
using render_test::patch;

// The sample point lies on the box's x = 1 side, off the middle in z. The picture must come from
// the fixture's present camera and viewport, or the projected pixel misses the face.
glm::vec3 sunFace(GlScene& s, const eng::PixelImage& img) { return patch(img, s.project({1.0f, 0.0f, 0.2f})); }
glm::vec3 shadeFace(GlScene& s, const eng::PixelImage& img) { return patch(img, s.project({0.2f, 0.0f, 1.0f})); }
// A point of the ground in the box's shadow, and one well away from it.
glm::vec3 shadowedGround(GlScene& s, const eng::PixelImage& img) {
    const glm::vec3 boxMiddle(0.0f, 0.3f, 0.3f);
    // Slides the box's middle along the sun direction until its height equals the ground top: the
    // factor is the height difference divided by kSun.y, so the y terms cancel to kGroundTop. The
    // sun must not be level, since kSun.y is the divisor.
    const glm::vec3 onGround = boxMiddle - render_test::kSun * ((boxMiddle.y - render_test::kGroundTop) / render_test::kSun.y);
    return patch(img, s.project(onGround));
}
glm::vec3 openGround(GlScene& s, const eng::PixelImage& img) { return patch(img, s.project({3.0f, render_test::kGroundTop, -2.5f})); }

TEST_F(GlScene, SkyIsBlueAndDeepensTowardsTheTop) {
    const eng::PixelImage img = render();
    ASSERT_EQ(img.width, 480);
    const glm::vec3 top = render_test::rowMean(img, img.height - 1);
    // Rows count from the bottom, so height - 1 is the top row and this one lies an eighth of the
    // height below it. With 270 rows that would be rows 269 and 236.
    const glm::vec3 lower = render_test::rowMean(img, img.height - 1 - img.height / 8);
    EXPECT_GT(top.b, top.r + 0.15f) << "sky blue at the top";
    EXPECT_GT(top.b, top.g);
    EXPECT_GT(top.b - top.r, lower.b - lower.r) << "bluer towards the zenith";
    EXPECT_LT(luminance(top), luminance(lower)) << "paler towards the horizon";
}

TEST_F(GlScene, BoxShowsItsColourLitBrighterOnTheSunSide) {
    const eng::PixelImage img = render();
    const glm::vec3 lit = sunFace(*this, img), shade = shadeFace(*this, img);
    for (const glm::vec3& c : {lit, shade}) {
        EXPECT_GT(c.r, c.g) << "orange";
        EXPECT_GT(c.g, c.b) << "orange";
    }
    // A ratio is used so that the check depends on the contrast between the faces and not on
    // overall brightness.
    EXPECT_GT(luminance(lit), luminance(shade) * 1.3f);
    const glm::vec3 centre = patch(img, {img.width / 2, img.height / 2});
    EXPECT_GT(centre.r, centre.b + 0.2f) << "the box fills the middle of the view";
}

TEST_F(GlScene, QualityLevelsSwitchShadowsAndAntialiasingAtRunTime) {
    struct Level {
        eng::Quality quality;
        bool shadows;
        bool antialiased;
    };
    // Low comes first to give the antialiasing baseline, and again last to show that stepping down
    // from High really turns shadows and antialiasing off.
    const Level levels[] = {{eng::Quality::Low, false, false},
                            {eng::Quality::Medium, true, false},
                            {eng::Quality::High, true, true},
                            {eng::Quality::Low, false, false}};
    // Must be replaced by the first Low pass before High is checked. Left at -1, the fourfold
    // comparison would be against -4 and could not fail.
    int lowBlend = -1;
    for (const Level& level : levels) {
        renderer->setQuality(level.quality);
        const eng::PixelImage img = render();
        // Dividing by open ground in the same picture cancels the general light level: near 1
        // means no shadow, and well below 1 means a darkened patch.
        const float shadowRatio = luminance(shadowedGround(*this, img)) / luminance(openGround(*this, img));
        const int blended = render_test::edgeBlendPixels(img);
        SCOPED_TRACE("quality " + std::to_string(int(level.quality)) + ", shadow ratio " + std::to_string(shadowRatio) +
                     ", edge blends " + std::to_string(blended));
        EXPECT_EQ(renderer->stats().shadowDrawCalls > 0, level.shadows);
        if (level.shadows) {
            EXPECT_LT(shadowRatio, 0.8f);
        } else {
            EXPECT_GT(shadowRatio, 0.9f);
        }
        if (level.quality == eng::Quality::Low) lowBlend = blended;
        // Two conditions are needed: the fixed floor rejects a picture with hardly any blended
        // edges, and the multiple of Low rejects blends that are there without antialiasing.
        if (level.antialiased) {
            EXPECT_GT(blended, 60);
            EXPECT_GT(blended, lowBlend * 4);
        }
        const glm::vec3 lit = sunFace(*this, img);
        EXPECT_GT(lit.r, lit.b + 0.3f) << "the box stays orange";
    }
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().back());
}

TEST_F(GlScene, HighKeepsAntialiasingUnderWhatTheUiDrawsOnTheWindow) {
    // The UI finishes the frame and then draws on the window; here a magenta corner stands for it.
    const auto overlay = [](eng::Renderer& r) {
        r.finishFrame();
        glEnable(GL_SCISSOR_TEST);
        // glClear obeys the scissor box, so only the 40 by 30 pixels at the bottom left turn
        // magenta. The test is switched off again afterwards, because it would otherwise clip
        // later drawing and clears as well.
        glScissor(0, 0, 40, 30);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        r.finishFrame();  // a second call must not resolve the scene over the overlay
    };
    renderer->setQuality(eng::Quality::Low);
    // The baseline is drawn with the same overlay, so edge pixels that the magenta corner itself
    // adds are in both counts.
    const int lowBlend = render_test::edgeBlendPixels(render([](eng::Renderer&) {}, overlay));
    renderer->setQuality(eng::Quality::High);
    // The second pass shows that finishing a frame early, and twice, leaves the renderer able to
    // draw the next one properly.
    for (int frameNo = 0; frameNo < 2; ++frameNo) {
        SCOPED_TRACE("frame " + std::to_string(frameNo));
        const eng::PixelImage img = render([](eng::Renderer&) {}, overlay);
        // This is the middle of the 40 by 30 overlay, away from its borders. If the second
        // finishFrame copied the scene again, the magenta here would be lost.
        const glm::vec3 corner = patch(img, {20, 15});
        EXPECT_GT(corner.r, 0.95f);
        EXPECT_LT(corner.g, 0.05f);
        EXPECT_GT(corner.b, 0.95f);
        const int blended = render_test::edgeBlendPixels(img);
        EXPECT_GT(blended, std::max(60, lowBlend * 4)) << "the scene under the overlay is antialiased";
        const glm::vec3 lit = sunFace(*this, img);
        EXPECT_GT(lit.r, lit.b + 0.3f) << "the resolved scene is there";
    }
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

TEST_F(GlScene, BrokenShaderLogsOneLineAndDrawsFlatColours) {
    // The source is replaced at run time, so the failure shows up when the next frame needs the
    // lit shader.
    renderer->overrideFragmentSourceForTest(eng::GlRenderer::ShaderKind::Lit, "void main() { this is not glsl; }");
    const eng::PixelImage flat = render();
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Error, "shader 'lit' failed to compile"), 1) << log.lines().back();
    EXPECT_NE(log.lines().back().find("fragment stage:"), std::string::npos) << "carries the driver's log";
    EXPECT_EQ(log.lines().back().find('\n'), std::string::npos);
    // Both faces must have the plain base colour. Any lighting left in the fallback would set the
    // sunny and shaded sides apart by more than the tolerance.
    for (const glm::vec3& c : {sunFace(*this, flat), shadeFace(*this, flat)}) {
        EXPECT_NEAR(c.r, render_test::kBoxColor.r, 0.02f);
        EXPECT_NEAR(c.g, render_test::kBoxColor.g, 0.02f);
        EXPECT_NEAR(c.b, render_test::kBoxColor.b, 0.02f);
    }
    const eng::PixelImage again = render();
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1) << "reported once, not every frame";

    // The renderer must recover from a failed shader without being created anew. The error count
    // stays at 1 afterwards, so the rebuild adds no message.
    renderer->overrideFragmentSourceForTest(eng::GlRenderer::ShaderKind::Lit, "");
    const eng::PixelImage lit = render();
    EXPECT_GT(luminance(sunFace(*this, lit)), luminance(shadeFace(*this, lit)) * 1.3f) << "lighting is back";
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
}

TEST_F(GlScene, BrokenSkyAndParticleShadersDoNotStopTheFrame) {
    renderer->overrideFragmentSourceForTest(eng::GlRenderer::ShaderKind::Sky, "nonsense");
    renderer->overrideFragmentSourceForTest(eng::GlRenderer::ShaderKind::Particle, "nonsense");
    eng::ParticleEffect sparks(eng::particlePreset(eng::ParticlePreset::Sparkle));
    sparks.setPosition({0, 2, 2});
    // Without live particles the broken particle shader might never be needed, so some are emitted
    // and submitted in the frame below.
    sparks.emit(50);
    const eng::PixelImage img = render([&](eng::Renderer& r) { r.submitParticles(sparks); });
    EXPECT_EQ(log.count(eng::LogLevel::Error, "shader 'sky'"), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Error, "shader 'particles'"), 1);
    const glm::vec3 top = render_test::rowMean(img, img.height - 1);
    EXPECT_NEAR(top.b, frame.lighting.skyHorizon.b, 0.02f) << "the horizon colour stands in for the sky";
    EXPECT_GT(sunFace(*this, img).r, 0.5f) << "the scene still draws";
}

TEST_F(GlScene, MissingTextureFileShowsTheChecker) {
    // A failed load still gives a handle that can be drawn with. The error is checked before any
    // frame is rendered, so it has to be logged by the load itself.
    boxMaterial.texture = renderer->loadTexture("/no/such/dir/crate.png");
    // White leaves the texture's own colours untinted; the orange base colour would spoil the
    // magenta test below.
    boxMaterial.baseColor = glm::vec4(1.0f);
    EXPECT_EQ(log.count(eng::LogLevel::Error, "/no/such/dir/crate.png"), 1);
    const eng::PixelImage img = render();
    // The checker's magenta and near-black cells both show on the lit face.
    int magenta = 0, dark = 0;
    // Opposite corners of an area on the x = 1 face. Which one lands lower or further left depends
    // on the camera, so the loops sort the coordinates with min and max.
    const glm::ivec2 a = project({1.0f, -0.8f, 0.8f}), b = project({1.0f, 0.8f, -0.8f});
    for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
        for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x) {
            const uint8_t* p = img.at(x, y);
            // Each comparison adds 0 or 1. The thresholds are loose because lighting changes the
            // checker's colours, and pixels that fit neither group are ignored.
            magenta += p[0] > 150 && p[2] > 150 && p[1] < 110;
            dark += p[0] < 90 && p[1] < 90 && p[2] < 90;
        }
    EXPECT_GT(magenta, 30);
    EXPECT_GT(dark, 30);
}

TEST_F(GlScene, BlendedMaterialsShowWhatIsBehindThem) {
    const eng::MeshHandle pane = renderer->createMesh(eng::makeBox({0.6f, 0.6f, 0.6f}));
    // On the line of sight to the lit face, part-way from the camera.
    const glm::vec3 eye(5, 3.2f, 7), seen(1.0f, 0.0f, 0.2f);
    eng::Material glass;
    // With an alpha of 0.5 neither colour should hide the other, which is why both blue and red
    // must pass 0.35 below.
    glass.baseColor = {0.1f, 0.3f, 1.0f, 0.5f};
    const eng::PixelImage img = render([&](eng::Renderer& r) {
        eng::DrawItem item;
        item.mesh = pane;
        // The item refers to the material by pointer and count. The glass is declared outside the
        // callback, so it outlives the whole render call.
        item.materials = {&glass, 1};
        // Six tenths of the way from the eye to the face: x is 5 + 0.6 * (1 - 5) = 2.6, y is 1.28
        // and z is 2.92.
        item.model = glm::translate(glm::mat4(1.0f), glm::mix(eye, seen, 0.6f));
        r.submit(item);
    });
    const glm::vec3 through = sunFace(*this, img);
    EXPECT_GT(through.b, 0.35f) << "tinted blue";
    EXPECT_GT(through.r, 0.35f) << "the orange face shows through";
}

TEST_F(GlScene, ParticlesDrawInFewCallsAndLightTheirPixels) {
    eng::ParticleEffect sparks(eng::particlePreset(eng::ParticlePreset::Sparkle));
    eng::ParticleEffect confetti(eng::particlePreset(eng::ParticlePreset::Confetti));
    eng::ParticleEffect flames(eng::particlePreset(eng::ParticlePreset::Flames));
    const glm::vec3 spot(0.0f, 2.6f, 2.0f);
    for (eng::ParticleEffect* e : {&sparks, &confetti, &flames}) {
        e->setPosition(spot);
        e->emit(150);
        // A short step gets the particles moving while all are still alive, as the count of 450
        // (three effects of 150) requires.
        e->simulate(0.05f);
    }
    const eng::PixelImage without = render();
    // Copied now, because the next render replaces the statistics.
    const int callsWithout = renderer->stats().drawCalls;
    const eng::PixelImage with = render([&](eng::Renderer& r) {
        for (eng::ParticleEffect* e : {&sparks, &confetti, &flames}) r.submitParticles(*e);
    });
    EXPECT_EQ(renderer->stats().particles, 450);
    // Three effects add only two calls, so effects that share a blend mode must be merged into one
    // draw.
    EXPECT_EQ(renderer->stats().drawCalls, callsWithout + 2) << "one call per blend mode";
    const glm::vec3 before = patch(without, project(spot), 6), after = patch(with, project(spot), 6);
    EXPECT_GT(glm::length(after - before), 0.1f);
}

TEST_F(GlScene, TheParticleWarmUpOfALaterFrameLeavesThePictureAndTheCountsAlone) {
    // The first frame after a quality is applied is drawn bare; the next one warms the particle pass.
    for (eng::Quality q : {eng::Quality::Low, eng::Quality::High}) {
        renderer->setQuality(q);
        const eng::PixelImage first = render();
        // A copy, not a reference, so the first frame's numbers survive the second render.
        const eng::RenderStats firstStats = renderer->stats();
        const eng::PixelImage second = render();
        SCOPED_TRACE("quality " + std::to_string(int(q)));
        EXPECT_EQ(renderer->stats().drawCalls, firstStats.drawCalls);
        EXPECT_EQ(renderer->stats().particles, 0);
        // Compares every byte with no tolerance, so a warm-up quad that changed a single channel
        // by one step would fail.
        EXPECT_TRUE(first.rgba == second.rgba) << "the warm-up quads are invisible";
    }
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

TEST_F(GlScene, StaleHandlesAreSkippedAndCounted) {
    // The fixture still submits the box, now with a handle whose mesh is gone. The frame must go
    // on without it, with one skip and one warning.
    renderer->destroyMesh(box);
    const eng::PixelImage img = render();
    EXPECT_EQ(renderer->stats().skipped, 1);
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "destroyed or missing mesh"), 1);
    EXPECT_LT(sunFace(*this, img).r, 0.5f) << "no box";
}

TEST_F(GlScene, OffscreenTargetRendersAndSavesAPng) {
    const eng::RenderTargetHandle target = renderer->createRenderTarget({160, 90});
    ASSERT_TRUE(target.valid());
    // Sends the fixture's frame to the target instead of the window, so the picture is fetched
    // with readPixels below.
    frame.target = target;
    render();
    eng::PixelImage img;
    ASSERT_TRUE(renderer->readPixels(target, img));
    ASSERT_EQ(img.width, 160);
    ASSERT_EQ(img.height, 90);
    const glm::vec3 top = render_test::rowMean(img, 89);
    EXPECT_GT(top.b, top.r + 0.15f);
    const glm::vec3 centre = patch(img, {80, 45});
    EXPECT_GT(centre.r, centre.b + 0.2f) << "the box in the middle";
    const std::string path = testing::TempDir() + "render_target.png";
    ASSERT_TRUE(renderer->writeScreenshot(path, target));
    // Loading the saved file again proves that it is a readable image of the right width and not
    // merely that a file was written.
    const eng::TextureData back = eng::loadImageFile(path, log);
    EXPECT_EQ(back.width, 160);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
    // After this the handle is stale, and reading through it must return false. The error count is
    // checked before that, so messages from the failed read do not matter here.
    renderer->destroyRenderTarget(target);
    eng::PixelImage none;
    EXPECT_FALSE(renderer->readPixels(target, none));
}

TEST_F(GlScene, BadMeshAndTextureDataAreReportedWithFallbacks) {
    eng::MeshData bad = eng::makeBox({1, 1, 1});
    bad.name = "wonky";
    bad.uv0.pop_back();
    EXPECT_FALSE(renderer->createMesh(bad).valid());
    eng::TextureData empty;
    empty.name = "blank";
    EXPECT_TRUE(renderer->createTexture(empty).valid()) << "a checker stands in";
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    eng::TextureData huge;
    huge.name = "huge";
    // One more than this driver allows, so the test holds whatever the limit is. The buffer below
    // has the full size, leaving the width as the only fault.
    huge.width = maxSize + 1;
    huge.height = 1;
    huge.rgba.assign(size_t(huge.width) * 4, 255);
    EXPECT_TRUE(renderer->createTexture(huge).valid());
    EXPECT_EQ(log.count(eng::LogLevel::Error, "mesh 'wonky'"), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Error, "texture 'blank'"), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Error, "texture 'huge'"), 1);
    // The bad data must be turned away before it reaches GL, where an oversized upload would raise
    // an error.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace

namespace {

// Some variants only run on hardware (four shadow taps): each must still compile everywhere.
TEST_F(GlScene, EveryShaderVariantCompiles) {
    struct Variant {
        const char* name;
        std::string_view vertex, fragment;
        std::string defines;
    };
    // The lit shader is built once for each shadow tap count, since code behind the preprocessor
    // is only checked when its branch is chosen.
    const Variant variants[] = {
        {"lit, no shadows", eng::kLitVertex, eng::kLitFragment, "#define SHADOW_TAPS 0\n"},
        {"lit, one tap", eng::kLitVertex, eng::kLitFragment, "#define SHADOW_TAPS 1\n"},
        {"lit, four taps", eng::kLitVertex, eng::kLitFragment, "#define SHADOW_TAPS 4\n"},
        {"sky", eng::kSkyVertex, eng::kSkyFragment, ""},
        {"shadow", eng::kShadowVertex, eng::kShadowFragment, ""},
        {"particles", eng::kParticleVertex, eng::kParticleFragment, ""},
        {"fallback", eng::kFallbackVertex, eng::kFallbackFragment, ""},
    };
    for (const Variant& v : variants) {
        eng::GlShaderProgram program;
        EXPECT_TRUE(program.build(v.name, v.vertex, v.fragment, v.defines, log)) << v.name;
        // The plain fallback shader is in the table too; built directly, it counts as a normal
        // program.
        EXPECT_FALSE(program.isFallback()) << v.name;
    }
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().back());
}

}  // namespace

namespace {

TEST_F(GlScene, LightmapRegionIsPickedByScaleAndOffsetThroughUv1) {
    // Left half black, right half white; the box's uv1 atlas is squeezed into one half or the other.
    eng::TextureData lightmap;
    lightmap.name = "lightmap";
    lightmap.width = 2;
    lightmap.height = 1;
    // Two RGBA texels, black then white. Mipmaps and linear filtering would mix them to grey, and
    // repeating could bring in the opposite texel at the edge, so all three are avoided.
    lightmap.rgba = {0, 0, 0, 255, 255, 255, 255, 255};
    lightmap.mipmaps = false;
    lightmap.nearest = true;
    lightmap.wrap = eng::TextureWrap::Clamp;
    const eng::TextureHandle map = renderer->createTexture(lightmap);
    // A highlight would add light that does not come from the lightmap and upset both colour
    // checks.
    boxMaterial.specular = 0.0f;
    auto withLightmap = [&](glm::vec4 scaleOffset) {
        return render([&](eng::Renderer& r) {
            eng::DrawItem item;
            item.mesh = box;
            item.materials = {&boxMaterial, 1};
            item.model = glm::scale(glm::mat4(1.0f), glm::vec3(1.01f));  // just outside the scene's own box
            item.lightmap = map;
            item.lightmapScaleOffset = scaleOffset;
            r.submit(item);
        });
    };
    // The first two numbers scale uv1 and the last two shift it. For u from 0 to 1 this covers 0
    // to 0.45, all in the black texel; the next call covers 0.55 to 1, all in the white one. The
    // gap around 0.5 keeps samples off the border.
    const glm::vec3 dark = sunFace(*this, withLightmap({0.45f, 1.0f, 0.0f, 0.0f}));
    const glm::vec3 bright = sunFace(*this, withLightmap({0.45f, 1.0f, 0.55f, 0.0f}));
    EXPECT_LT(luminance(dark), 0.08f) << "a black lightmap leaves only the rim light";
    EXPECT_NEAR(bright.r, render_test::kBoxColor.r, 0.1f) << "white lightmap: the plain base colour";
    EXPECT_NEAR(bright.g, render_test::kBoxColor.g, 0.1f);
}

TEST_F(GlScene, DistantObjectsFadeIntoTheFogColour) {
    frame.lighting.fogStart = 10.0f;
    frame.lighting.fogEnd = 60.0f;
    frame.lighting.fogColor = {0.9f, 0.2f, 0.9f};  // unlike anything else in the view
    // More than 100 units from the camera and so well past fogEnd, where only the fog colour
    // should remain.
    const glm::vec3 far(-60.0f, 6.0f, -80.0f);
    const eng::PixelImage img = render([&](eng::Renderer& r) {
        eng::DrawItem item;
        item.mesh = box;
        item.materials = {&boxMaterial, 1};
        // The matrix scales first and then moves, so the enlarged box stays centred on the far
        // point and the projected pixel falls on it.
        item.model = glm::scale(glm::translate(glm::mat4(1.0f), far), glm::vec3(8.0f));
        r.submit(item);
    });
    const glm::vec3 fogged = patch(img, project(far), 1);
    EXPECT_NEAR(fogged.r, 0.9f, 0.03f);
    EXPECT_NEAR(fogged.g, 0.2f, 0.03f);
    const glm::vec3 near = sunFace(*this, img);
    EXPECT_GT(near.r, near.b + 0.3f) << "the box at 9 m is barely touched";
}

TEST_F(GlScene, ResizedWindowsGetAFullSizeFrameAtEveryQuality) {
    // The quality is set before the window changes size, so whatever the renderer holds at frame
    // size for that level has to follow the resize. The second shape is taller than wide, which
    // changes the aspect ratio as well.
    for (eng::Quality q : {eng::Quality::High, eng::Quality::Low}) {
        renderer->setQuality(q);
        for (glm::ivec2 size : {glm::ivec2(480, 270), glm::ivec2(320, 400)}) {
            SDL_SetWindowSize(window().sdlWindow(), size.x, size.y);
            frame.viewportSize = window().drawableSize();
            // Stops the test if the window did not take the requested size, since the later checks
            // would then mean nothing.
            ASSERT_EQ(frame.viewportSize, size);
            const eng::PixelImage img = render();
            EXPECT_EQ(img.width, size.x);
            EXPECT_EQ(img.height, size.y);
            const glm::vec3 centre = patch(img, size / 2);
            EXPECT_GT(centre.r, centre.b + 0.2f) << "the box stays centred, quality " << int(q);
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }
}

}  // namespace
