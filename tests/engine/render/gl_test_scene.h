// A window, a GL renderer and a known scene for the pixel tests: an orange box lit from +X on a
// teal ground slab under the sky, seen from the +X+Z side. Helpers read the frame back.
#pragma once

#include "engine/render/gl_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/view_projection.h"
#include "engine/render/window.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>

namespace render_test {

inline const glm::vec4 kBoxColor{0.95f, 0.45f, 0.1f, 1.0f};
inline const glm::vec4 kGroundColor{0.25f, 0.6f, 0.65f, 1.0f};
inline const glm::vec3 kSun = glm::normalize(glm::vec3(1.0f, 0.8f, -0.3f));
constexpr float kGroundTop = -1.0f;  // metres; the box spans -1..1 on every axis

class GlScene : public testing::Test {
public:
    void SetUp() override {
        log.setEchoToStderr(false);
        eng::WindowDef def;
        def.width = 480;
        def.height = 270;
        def.vsync = false;
        created = eng::Window::create(def, log);
        ASSERT_NE(created.window, nullptr) << created.error;
        renderer = std::make_unique<eng::GlRenderer>(log, eng::Quality::Low);
        box = renderer->createMesh(eng::makeBox({2, 2, 2}));
        ground = renderer->createMesh(eng::makeBox({30, 0.2f, 30}));
        frame.viewportSize = window().drawableSize();
        frame.camera.view = eng::cameraView(glm::vec3(5, 3.2f, 7), glm::vec3(0, 0.3f, 0), glm::vec3(0, 1, 0));
        frame.camera.fovYDegrees = 50.0f;
        frame.lighting.sunDirection = kSun;
        frame.lighting.fogStart = 100.0f;
        frame.lighting.fogEnd = 400.0f;
        frame.shadow.radius = 12.0f;
        boxMaterial.baseColor = kBoxColor;
        groundMaterial.baseColor = kGroundColor;
        groundMaterial.specular = 0.0f;
    }
    void TearDown() override {
        renderer.reset();
        created.window.reset();
    }

    eng::Window& window() { return *created.window; }

    // Draws the scene (plus `extra` draws, then `after` once the scene is ended, where the UI
    // draws) and reads the back buffer.
    template <class Extra, class After = void (*)(eng::Renderer&)>
    eng::PixelImage render(Extra extra, After after = [](eng::Renderer&) {}) {
        renderer->beginFrame(frame);
        eng::DrawItem item;
        item.mesh = ground;
        item.materials = {&groundMaterial, 1};
        item.model = glm::translate(glm::mat4(1.0f), {0, kGroundTop - 0.1f, 0});
        renderer->submit(item);
        item.mesh = box;
        item.materials = {&boxMaterial, 1};
        item.model = glm::mat4(1.0f);
        renderer->submit(item);
        extra(*renderer);
        renderer->endFrame();
        after(*renderer);
        eng::PixelImage image;
        EXPECT_TRUE(renderer->readPixels(frame.target, image));
        window().present();
        return image;
    }
    eng::PixelImage render() {
        return render([](eng::Renderer&) {});
    }

    // Window pixel (y up from the bottom, as read back) of a world point.
    glm::ivec2 project(glm::vec3 world) const {
        const float aspect = float(frame.viewportSize.x) / float(frame.viewportSize.y);
        const glm::mat4 vp = eng::cameraProjection(frame.camera, aspect) * frame.camera.view;
        const glm::vec4 c = vp * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        return glm::ivec2((ndc * 0.5f + 0.5f) * glm::vec2(frame.viewportSize));
    }

    eng::Log log;
    eng::Window::Created created;
    std::unique_ptr<eng::GlRenderer> renderer;
    eng::MeshHandle box, ground;
    eng::Material boxMaterial, groundMaterial;
    eng::FrameParams frame;
};

// Mean colour 0..1 of the (2r+1)^2 pixels around p.
inline glm::vec3 patch(const eng::PixelImage& img, glm::ivec2 p, int r = 2) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int y = p.y - r; y <= p.y + r; ++y)
        for (int x = p.x - r; x <= p.x + r; ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const uint8_t* px = img.at(x, y);
            sum += glm::vec3(px[0], px[1], px[2]) / 255.0f;
            ++n;
        }
    return n ? sum / float(n) : sum;
}

inline glm::vec3 rowMean(const eng::PixelImage& img, int y) {
    glm::vec3 sum(0.0f);
    for (int x = 0; x < img.width; ++x) sum += glm::vec3(img.at(x, y)[0], img.at(x, y)[1], img.at(x, y)[2]) / 255.0f;
    return sum / float(img.width);
}

inline float luminance(glm::vec3 c) { return glm::dot(c, glm::vec3(0.2126f, 0.7152f, 0.0722f)); }

// Pixels that sit part-way between clearly different horizontal neighbours: the blended
// coverage of antialiased edges. A hard edge steps from one colour to the next with none.
inline int edgeBlendPixels(const eng::PixelImage& img) {
    int count = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 1; x + 1 < img.width; ++x) {
            glm::vec3 l(img.at(x - 1, y)[0], img.at(x - 1, y)[1], img.at(x - 1, y)[2]);
            glm::vec3 p(img.at(x, y)[0], img.at(x, y)[1], img.at(x, y)[2]);
            glm::vec3 r(img.at(x + 1, y)[0], img.at(x + 1, y)[1], img.at(x + 1, y)[2]);
            const glm::vec3 span = r - l;
            const float len2 = glm::dot(span, span);
            if (len2 < 60.0f * 60.0f) continue;
            const float t = glm::dot(p - l, span) / len2;
            const float off = glm::length(p - (l + span * t));
            if (t > 0.2f && t < 0.8f && off < 25.0f) ++count;
        }
    return count;
}

}  // namespace render_test
