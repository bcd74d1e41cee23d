// A frame after the first must not touch the C++ heap: the draw lists keep their capacity.
// Counts operator new in this program; the GL driver's own C allocations are not ours to count.
#include "gl_test_scene.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Under AddressSanitizer the sanitizer owns operator new, so nothing is counted there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCountingAllocations = false;
#else
constexpr bool kCountingAllocations = true;

// The replacements below pair malloc with free, which GCC cannot see through operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

using render_test::GlScene;

TEST_F(GlScene, SteadyFramesAllocateNothingAndRaiseNoGlError) {
    eng::ParticleEffect sparks(eng::particlePreset(eng::ParticlePreset::Sparkle));
    sparks.play();
    std::vector<eng::Material> paint(3, boxMaterial);
    const eng::MeshHandle ribbon = renderer->createMesh([] {
        eng::RibbonDef d;
        d.path = {{-3, 0, 2}, {0, 0.5f, 2}, {3, 0, 2}};
        return eng::makeRibbon(d);
    }());
    for (eng::Quality q : {eng::Quality::Low, eng::Quality::Medium, eng::Quality::High}) {
        renderer->setQuality(q);
        auto frameOnce = [&] {
            sparks.simulate(1.0f / 60.0f);
            renderer->beginFrame(frame);
            eng::DrawItem item;
            item.mesh = ribbon;
            item.materials = paint;
            for (int i = 0; i < 50; ++i) {
                item.model = glm::translate(glm::mat4(1.0f), {0.0f, 0.1f * float(i), -2.0f * float(i)});
                renderer->submit(item);
            }
            renderer->submitParticles(sparks);
            renderer->endFrame();
        };
        for (int warm = 0; warm < 3; ++warm) frameOnce();
        allocations = 0;
        counting = true;
        for (int i = 0; i < 5; ++i) frameOnce();
        counting = false;
        if (kCountingAllocations) {
            EXPECT_EQ(allocations.load(), 0) << "quality " << int(q);
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "quality " << int(q);
        window().present();
    }
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace
