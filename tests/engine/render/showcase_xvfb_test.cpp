// The screenshot scene: a banked track high above a sea of clouds, with coins, a boost pad, a
// finish arch, a car stand-in and particles, drawn at High quality and written as a PNG.
#include "engine/render/gl_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/view_projection.h"
#include "engine/render/window.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

namespace {

// One object waiting to be drawn, turned into a DrawItem by render. It carries a material for each
// slot of its mesh: three for a ribbon, one for the simpler shapes.
struct Placed {
    eng::MeshHandle mesh;
    std::vector<eng::Material> materials;
    glm::mat4 model;
    bool castShadows = true;
};

// Makes an opaque material, with alpha 1. Callers add a texture or a glow to the copy they get
// back.
eng::Material paint(glm::vec3 color, float specular = 0.3f, float shininess = 48.0f) {
    eng::Material m;
    m.baseColor = glm::vec4(color, 1.0f);
    m.specular = specular;
    m.shininess = shininess;
    return m;
}

// A plain move. Multiplied on the right of another matrix, as in car * at(p), it places p along
// that matrix's own axes.
glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

// Fixture that owns the window, the renderer and the list of placed objects. SetUp calls build,
// which fills the list and also records the points that the camera and the particle effects use
// later, so frameParams and render give the intended picture only after it has run.
class Showcase : public testing::Test {
protected:
    void SetUp() override {
        log.setEchoToStderr(false);
        eng::WindowDef def;
        def.vsync = false;
        created = eng::Window::create(def, log);
        // A failure here leaves SetUp at once, so no renderer is made without a window and the
        // test body is skipped.
        ASSERT_NE(created.window, nullptr) << created.error;
        // The renderer's GL calls need the context that comes with the window, so the window has
        // to exist first.
        renderer = std::make_unique<eng::GlRenderer>(log, eng::Quality::High);
        build();
    }
    void TearDown() override {
        // Released before the window, so that its GL objects are freed while their context still
        // exists.
        renderer.reset();
        created.window.reset();
    }

    // The track's centre line: a straight along +Z, then a banked right-hand sweep (towards +X)
    // that climbs a little.
    static std::vector<glm::vec3> trackPath(std::vector<float>& bank) {
        // Returns 81 points and appends one bank angle for each to the caller's list, so the two
        // lists match in length if bank starts empty.
        std::vector<glm::vec3> path;
        for (int i = 0; i <= 80; ++i) {
            const float s = float(i) / 80.0f;
            // Stays 0 for the first quarter of the path, then eases up to 100 degrees. It drives
            // both x and z below: at the end x is 60 * (1 - cos 100°), about 70, and z is 150 - 20
            // * sin 100°, about 130.
            const float a = glm::smoothstep(0.25f, 1.0f, s) * glm::radians(100.0f);
            path.push_back({60.0f * (1.0f - std::cos(a)), 6.0f * glm::smoothstep(0.3f, 1.0f, s), s * 150.0f - 20.0f * std::sin(a)});
            // The bank eases in from s 0.2, is deepest at -22 degrees at s 0.55 and is level again
            // from 0.9. Negative values lower the edge right of travel, the inner side of this
            // right-hand sweep.
            bank.push_back(-22.0f * std::sin(glm::smoothstep(0.2f, 0.9f, s) * glm::pi<float>()));
        }
        return path;
    }

    // Creates each texture and mesh once and places it through add, so repeated shapes such as
    // pillars and wheels share one handle. Nothing is drawn here. The track comes first because
    // most other pieces take their positions from its path.
    void build() {
        eng::Renderer& r = *renderer;
        eng::RoadTextureDef roadDef;
        roadDef.lanes = 3;
        const eng::TextureHandle road = r.createTexture(eng::makeRoadTexture(roadDef));
        const eng::TextureHandle chequer = r.createTexture(eng::makeCheckerTexture(64, 8, {1, 1, 1, 1}, {0.08f, 0.08f, 0.1f, 1}));
        const eng::TextureHandle hazard = r.createTexture(eng::makeStripeTexture(64, 4, {1.0f, 0.8f, 0.1f, 1}, {0.12f, 0.12f, 0.14f, 1}, true));

        eng::RibbonDef track;
        // Fills the bank list through the reference argument while the path is returned.
        track.path = trackPath(track.bankDegrees);
        track.width = 12.0f;
        track.thickness = 1.2f;
        track.uvScale = 0.06f;
        eng::Material roadTop;
        roadTop.texture = road;
        roadTop.specular = 0.15f;
        // The path is already in world space, so the track needs no transform of its own.
        add(r.createMesh(eng::makeRibbon(track)), {roadTop, paint({0.95f, 0.25f, 0.3f}), paint({0.35f, 0.38f, 0.5f}, 0.0f)}, glm::mat4(1.0f));

        // Pillars down into the clouds under every tenth point.
        const eng::MeshHandle pillar = r.createMesh(eng::makeCylinder(0.9f, 60.0f, 16));
        // Places seven pillars, at points 5, 17, 29 and so on up to 77. Half of 60 is 30, so a
        // middle 31.5 below the road line puts the top 1.5 below it, just under the slab, which is
        // 1.2 thick.
        for (size_t i = 5; i < track.path.size(); i += 12)
            add(pillar, {paint({0.92f, 0.92f, 0.96f}, 0.2f)}, at(track.path[i] - glm::vec3(0, 31.5f, 0)));

        // Coins along the lane, standing up and glowing gold.
        const eng::MeshHandle coin = r.createMesh(eng::makeCylinder(0.8f, 0.18f, 24));
        eng::Material gold = paint({1.0f, 0.78f, 0.15f}, 0.9f, 96.0f);
        gold.emissive = {0.35f, 0.22f, 0.0f};
        // Eight coins, at points 14 to 42. They float 1.6 above the road line.
        for (int i = 14; i < 44; i += 4) {
            const glm::vec3 p = track.path[i] + glm::vec3(0, 1.6f, 0);
            glm::mat4 m = glm::rotate(at(p), glm::radians(90.0f), {1, 0, 0});
            // After the quarter turn about x, the coin's own z axis points straight down, so this
            // second turn spins it about the vertical. Neighbouring coins differ by 4 * 9 = 36
            // degrees.
            add(coin, {gold}, glm::rotate(m, glm::radians(float(i) * 9.0f), {0, 0, 1}));
            // Kept for the sparkle effect, which hops between these points and needs at least one.
            coins.push_back(p);
        }

        // A boost pad on the road and a finish arch further on.
        eng::Material boost = paint({1.0f, 1.0f, 1.0f}, 0.5f);
        boost.texture = r.createTexture(eng::makeStripeTexture(64, 2, {0.1f, 0.95f, 1.0f, 1}, {0.05f, 0.35f, 0.8f, 1}, true));
        boost.emissive = {0.0f, 0.25f, 0.35f};
        // Raised by half its 0.1 thickness so that it rests on the road. Point 12 is at s 0.15,
        // before the bend and the bank begin, so the pad needs no rotation.
        add(r.createMesh(eng::makeBox({4.0f, 0.1f, 3.0f})), {boost}, at(track.path[12] + glm::vec3(2.5f, 0.05f, 0)));
        const glm::vec3 arch = track.path[52];
        const eng::MeshHandle post = r.createMesh(eng::makeCylinder(0.5f, 8.0f, 16));
        // A frame shared by the posts and the banner, so they turn together to cross the bent
        // road. The posts stand 7 out from the centre line, and with their radius of 0.5 they
        // clear the road's edge, at 6, by 0.5.
        const glm::mat4 archFrame = glm::rotate(at(arch), glm::radians(38.0f), {0, 1, 0});
        add(post, {paint({0.95f, 0.95f, 1.0f})}, archFrame * at({-7.0f, 4.0f, 0}));
        add(post, {paint({0.95f, 0.95f, 1.0f})}, archFrame * at({7.0f, 4.0f, 0}));
        eng::Material banner = paint({1, 1, 1}, 0.1f);
        banner.texture = chequer;
        add(r.createMesh(eng::makeBox({15.0f, 1.6f, 0.4f})), {banner}, archFrame * at({0, 8.2f, 0}));
        // Where the confetti is released, a little below the banner.
        finish = arch + glm::vec3(0, 7.0f, 0);

        // The car: a stand-in body, cabin and wheels, glossy red.
        const glm::vec3 carAt = track.path[6] + glm::vec3(-1.8f, 0.0f, 0.0f);
        // The parts below are placed in the car's own axes and multiplied by this, so the car
        // turns and moves as one piece. Their y is the height above the road line.
        const glm::mat4 car = glm::rotate(at(carAt), glm::radians(-4.0f), {0, 1, 0});
        const eng::Material red = paint({0.9f, 0.08f, 0.1f}, 0.9f, 120.0f);
        add(r.createMesh(eng::makeBox({2.0f, 0.6f, 4.2f})), {red}, car * at({0, 0.75f, 0}));
        add(r.createMesh(eng::makeBox({1.7f, 0.55f, 2.0f})), {paint({0.15f, 0.2f, 0.3f}, 1.0f, 200.0f)}, car * at({0, 1.3f, -0.3f}));
        add(r.createMesh(eng::makeBox({2.1f, 0.12f, 0.6f})), {paint({0.1f, 0.1f, 0.12f})}, car * at({0, 1.2f, -2.0f}));
        const eng::MeshHandle wheel = r.createMesh(eng::makeCylinder(0.42f, 0.35f, 20));
        // Wheels at the four corners. Their height equals their radius, 0.42, so they just touch
        // the road, and the quarter turn about z lays their axles across the car.
        for (float x : {-1.05f, 1.05f})
            for (float z : {-1.35f, 1.35f})
                add(wheel, {paint({0.08f, 0.08f, 0.09f}, 0.1f)}, glm::rotate(car * at({x, 0.42f, z}), glm::radians(90.0f), {0, 0, 1}));
        // The w of 1 makes the car's position apply as well as its turn. At z -2.2 the point is
        // just behind the body, which ends at -2.1.
        exhaust = glm::vec3(car * glm::vec4(0.5f, 0.6f, -2.2f, 1.0f));
        // The camera and the shadow volume are both set up around this point.
        focus = carAt;

        // Floating blocks in bright colours, hazard-striped, clear of the track.
        const eng::MeshHandle block = r.createMesh(eng::makeBox({4, 4, 4}));
        const glm::vec3 colours[] = {{0.3f, 0.85f, 0.4f}, {0.65f, 0.4f, 0.95f}, {1.0f, 0.55f, 0.2f}, {0.25f, 0.6f, 1.0f}};
        const glm::vec3 spots[] = {{-26, 6, 40}, {-40, 14, 95}, {-14, 18, 150}, {30, -4, 30}, {52, 12, 70},
                                   {18, 22, 120}, {-60, 2, 60}, {95, 6, 40}};
        for (int i = 0; i < 8; ++i) {
            eng::Material m = paint(colours[i % 4], 0.25f);
            // Blocks 0, 3 and 6 get the stripes. The colours repeat after four, so the striped
            // blocks still differ in tint.
            if (i % 3 == 0) m.texture = hazard;
            add(block, {m}, glm::rotate(at(spots[i]), float(i) * -0.7f, glm::normalize(glm::vec3(0.3f, 1, -0.2f))));
        }

        // A loop in the distance: the road's up turns towards the loop's centre.
        eng::RibbonDef loop;
        const glm::vec3 centre(112.0f, 30.0f, 200.0f);
        for (int i = 0; i <= 48; ++i) {
            const float a = float(i) / 48.0f * glm::two_pi<float>();
            // Runs from 7 down to -7.4 over the loop. The ends are thus 14.4 apart, more than the
            // road's width of 10.
            const glm::vec3 drift(0, 0, 7.0f - float(i) * 0.3f);  // sideways, so the loop's ends pass each other
            loop.path.push_back(centre + drift + glm::vec3(22.0f * std::sin(a), -22.0f * std::cos(a), 0));
            // The drift is in both terms and cancels out, so the up stays square to the sideways
            // direction. At i 0 the point is 22 below the centre and its up is (0, 1, 0).
            loop.ups.push_back(glm::normalize(centre + drift - loop.path.back()));
        }
        loop.width = 10.0f;
        loop.thickness = 1.0f;
        loop.uvScale = 0.06f;
        add(r.createMesh(eng::makeRibbon(loop)), {roadTop, paint({0.2f, 0.55f, 1.0f}), paint({0.35f, 0.38f, 0.5f}, 0.0f)},
            glm::mat4(1.0f));
        for (float x : {-14.0f, 14.0f}) add(pillar, {paint({0.92f, 0.92f, 0.96f}, 0.2f)}, at(centre + glm::vec3(x, -52.0f, 0)));

        // The sea of clouds: puffs spread far below, out to the fog.
        std::vector<eng::MeshData> puffs;
        // Six different puffs, one per seed, reused across the whole sea.
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            eng::CloudPuffDef d;
            d.radius = 14.0f;
            d.lobes = 7;
            d.seed = seed;
            puffs.push_back(eng::makeCloudPuff(d));
        }
        std::vector<eng::MeshInstance> sea;
        uint32_t state = 99;
        // A linear congruential generator whose unsigned state wraps at 2^32. The top 24 bits
        // divided by 2^24 give a value from 0 up to but not including 1, and they fit a float
        // exactly. The fixed starting state keeps the sea from changing between runs.
        auto rnd = [&state] {
            state = state * 1664525u + 1013904223u;
            return float(state >> 8) / float(1u << 24);
        };
        for (int gz = 0; gz < 16; ++gz)
            for (int gx = 0; gx < 16; ++gx) {
                // A 16 by 16 grid, 55 apart, with up to 30 of jitter in x and z to hide the rows.
                // The heights stay between -45 and -37, well below the track.
                const glm::vec3 p(-400.0f + gx * 55.0f + rnd() * 30.0f, -45.0f + rnd() * 8.0f, -100.0f + gz * 55.0f + rnd() * 30.0f);
                const float s = 0.8f + rnd() * 0.9f;
                // Points into puffs, so that list must be complete before this loop and stay alive
                // until the merge; a later push_back could move its elements. The index mixes row
                // and column so that adjacent rows start with different shapes.
                sea.push_back({&puffs[(gx + gz * 3) % puffs.size()], glm::scale(at(p), glm::vec3(s * 1.4f, s, s * 1.4f))});
            }
        eng::Material cloud = paint({1.0f, 1.0f, 1.0f}, 0.0f);
        cloud.emissive = {0.12f, 0.12f, 0.16f};
        // The 256 puffs become a single mesh, so the sea is submitted as one object, and it is the
        // one object here that casts no shadow.
        add(r.createMesh(eng::mergeMeshes(sea)), {cloud}, glm::mat4(1.0f), false);
    }

    // Only records the object; render submits the list in the order it was added.
    void add(eng::MeshHandle mesh, std::vector<eng::Material> materials, glm::mat4 model, bool castShadows = true) {
        objects.push_back({mesh, std::move(materials), model, castShadows});
    }

    // Looks from 14 behind and 5.5 above the car to a point 30 ahead of it. Fog is complete at
    // 700, well inside the far plane at 1500, so distant things fade out before they could be cut
    // off. The shadow centre lies 15 ahead of the car, so its radius of 30 covers more of the road
    // in view than of the road behind.
    eng::FrameParams frameParams() const {
        eng::FrameParams f;
        f.viewportSize = created.window->drawableSize();
        f.camera.view = eng::cameraView(focus + glm::vec3(-7.0f, 5.5f, -14.0f), focus + glm::vec3(6.0f, 0.5f, 30.0f), glm::vec3(0, 1, 0));
        f.camera.fovYDegrees = 58.0f;
        f.camera.farPlane = 1500.0f;
        f.lighting.sunDirection = glm::normalize(glm::vec3(-0.35f, 0.3f, 0.9f));
        f.lighting.fogStart = 150.0f;
        f.lighting.fogEnd = 700.0f;
        f.shadow.focus = focus + glm::vec3(0, 0, 15.0f);
        f.shadow.radius = 30.0f;
        return f;
    }

    // Draws one frame and returns its pixels. Objects and particles must be submitted between
    // beginFrame and endFrame, and the pixels are read once the frame has ended. The effects must
    // already be simulated, since render only draws their present state.
    eng::PixelImage render(eng::ParticleEffect& sparkle, eng::ParticleEffect& flames, eng::ParticleEffect& confetti) {
        eng::Renderer& r = *renderer;
        r.beginFrame(frameParams());
        for (const Placed& o : objects) {
            eng::DrawItem item;
            item.mesh = o.mesh;
            item.materials = o.materials;
            item.model = o.model;
            item.castShadows = o.castShadows;
            r.submit(item);
        }
        r.submitParticles(sparkle);
        r.submitParticles(flames);
        r.submitParticles(confetti);
        r.endFrame();
        eng::PixelImage img;
        // An ASSERT cannot be used in a function that returns a value, so a failed read is
        // recorded here and the test goes on to the caller's size checks.
        EXPECT_TRUE(r.readPixels({}, img));
        return img;
    }

    // Declared first so that it is destroyed last, after the window and the renderer that were
    // given it.
    eng::Log log;
    eng::Window::Created created;
    std::unique_ptr<eng::GlRenderer> renderer;
    std::vector<Placed> objects;
    std::vector<glm::vec3> coins;
    glm::vec3 exhaust{0.0f}, finish{0.0f}, focus{0.0f};
};

TEST_F(Showcase, DrawsTheSkyTrackSceneAndWritesItsPng) {
    eng::ParticleEffect sparkle(eng::particlePreset(eng::ParticlePreset::Sparkle));
    eng::ParticleEffect flames(eng::particlePreset(eng::ParticlePreset::Flames));
    eng::ParticleEffectDef confettiDef = eng::particlePreset(eng::ParticlePreset::Confetti);
    confettiDef.sizeStart = confettiDef.sizeEnd = 0.5f;
    eng::ParticleEffect confetti(confettiDef);
    flames.setPosition(exhaust);
    confetti.setPosition(finish);
    sparkle.play();
    flames.play();
    confetti.play();
    // 90 steps of 1/60 s fill the air with 1.5 s of particles before the single frame is drawn.
    // Fixed steps keep the amount independent of the machine's speed.
    for (int step = 0; step < 90; ++step) {
        // Moves on by one coin per step and wraps round, so eight coins are visited 11 or 12 times
        // each and all have sparkles in the picture.
        sparkle.setPosition(coins[size_t(step) % coins.size()]);
        sparkle.simulate(1.0f / 60.0f);
        flames.simulate(1.0f / 60.0f);
        confetti.simulate(1.0f / 60.0f);
    }
    const eng::PixelImage img = render(sparkle, flames, confetti);
    // The window definition's size was left alone, so these are its defaults. They are asserted
    // because the pixel picked below depends on them.
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_GT(renderer->stats().particles, 100);
    EXPECT_GT(renderer->stats().shadowDrawCalls, 0);

    // Sky blue at the top; many distinct colours overall (not a blank or flat frame).
    const uint8_t* top = img.at(640, 715);
    // Rows count from the bottom, so row 715 of 720 is close to the upper edge. Blue must beat red
    // clearly, which a grey or white sky would not manage.
    EXPECT_GT(int(top[2]), int(top[0]) + 40);
    std::vector<bool> seen(4096, false);
    int distinct = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        // Keeps the top four bits of each channel, giving a key from 0 to 4095 to match the size
        // of seen. Red 200, green 100 and blue 50 become 12, 6 and 3, or 12 * 256 + 6 * 16 + 3 =
        // 3171. Dropping the low bits stops faint shading from counting as new colours.
        const int key = (img.rgba[i] >> 4) << 8 | (img.rgba[i + 1] >> 4) << 4 | (img.rgba[i + 2] >> 4);
        if (!seen[key]) seen[key] = true, ++distinct;
    }
    EXPECT_GT(distinct, 300);
    EXPECT_TRUE(renderer->writeScreenshot("render_test_scene.png"));
}

}  // namespace
