// Frame rate of the GL renderer on a scene of about 100,000 triangles at 1280x720 with vsync
// off, per quality level, and the time from process start to the first presented frame.
// Needs a display (run under xvfb-run); without one every benchmark is skipped.
#include "engine/render/gl_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/window.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kFirstFrameChild = "--first-frame-child";

struct Scene {
    struct Object {
        eng::MeshHandle mesh;
        std::vector<eng::Material> materials;
        glm::mat4 model;
    };
    std::vector<Object> objects;
    int triangles = 0;
};

struct Bench {
    eng::Log log;
    eng::Window::Created created;
    std::unique_ptr<eng::GlRenderer> renderer;
    Scene scene;
    eng::FrameParams frame;
    std::string error;
};

eng::Material material(glm::vec3 color, eng::TextureHandle texture = {}) {
    eng::Material m;
    m.baseColor = glm::vec4(color, 1.0f);
    m.texture = texture;
    return m;
}

int triangleCount(const eng::MeshData& m) { return int(m.indices.size() / 3); }

// A sprawl of track pieces, coins, floating blocks and clouds, merged the way a level merges its
// static geometry: about 250 draw items.
void buildScene(eng::Renderer& r, Scene& s) {
    const eng::TextureHandle road = r.createTexture(eng::makeRoadTexture());
    for (int t = 0; t < 20; ++t) {
        eng::RibbonDef d;
        const float baseX = float(t % 5) * 40.0f - 80.0f, baseZ = -float(t / 5) * 60.0f;
        for (int i = 0; i < 200; ++i) {
            const float a = float(i) / 199.0f;
            d.path.push_back({baseX + 12.0f * std::sin(a * 6.0f + t), 4.0f * std::sin(a * 9.0f), baseZ - a * 120.0f});
            d.bankDegrees.push_back(20.0f * std::cos(a * 6.0f + t));
        }
        const eng::MeshData mesh = eng::makeRibbon(d);
        s.triangles += triangleCount(mesh);
        s.objects.push_back({r.createMesh(mesh), {material({1, 1, 1}, road), material({0.95f, 0.3f, 0.2f}), material({0.3f, 0.3f, 0.4f})},
                             glm::mat4(1.0f)});
    }
    const eng::MeshData sphere = eng::makeSphere(1.0f, 10, 16);
    const eng::MeshHandle sphereMesh = r.createMesh(sphere);
    for (int i = 0; i < 150; ++i) {
        const glm::vec3 at(float(i % 15) * 12.0f - 84.0f, 6.0f + float(i % 3), -float(i / 15) * 25.0f);
        s.triangles += triangleCount(sphere);
        s.objects.push_back({sphereMesh, {material({1.0f, 0.8f, 0.2f})}, glm::translate(glm::mat4(1.0f), at)});
    }
    const eng::MeshData box = eng::makeBox({2, 2, 2});
    for (int batch = 0; batch < 20; ++batch) {
        std::vector<eng::MeshInstance> parts;
        for (int i = 0; i < 100; ++i) {
            const glm::vec3 at(float(i % 10) * 16.0f - 80.0f, -6.0f - float(batch % 4) * 3.0f, -float(batch) * 12.0f - float(i / 10) * 1.5f);
            parts.push_back({&box, glm::rotate(glm::translate(glm::mat4(1.0f), at), float(i) * 0.3f, glm::vec3(0, 1, 0))});
        }
        const eng::MeshData merged = eng::mergeMeshes(parts);
        s.triangles += triangleCount(merged);
        s.objects.push_back({r.createMesh(merged), {material({0.3f, 0.7f, 0.9f})}, glm::mat4(1.0f)});
    }
}

eng::FrameParams frameParams(glm::ivec2 size) {
    eng::FrameParams f;
    f.viewportSize = size;
    f.camera.view = glm::lookAt(glm::vec3(0, 40, 60), glm::vec3(0, 0, -80), glm::vec3(0, 1, 0));
    f.camera.fovYDegrees = 60.0f;
    f.shadow.focus = {0, 0, -40};
    f.shadow.radius = 60.0f;
    return f;
}

void drawFrame(eng::Renderer& r, const Scene& s, const eng::FrameParams& f) {
    r.beginFrame(f);
    for (const Scene::Object& o : s.objects) {
        eng::DrawItem item;
        item.mesh = o.mesh;
        item.materials = o.materials;
        item.model = o.model;
        r.submit(item);
    }
    r.endFrame();
}

Bench& bench() {
    static Bench* b = [] {
        auto* b = new Bench();  // lives for the process: the GL context must outlast every benchmark
        b->log.setEchoToStderr(false);
        eng::WindowDef def;
        def.vsync = false;
        b->created = eng::Window::create(def, b->log);
        if (!b->created.window) {
            b->error = b->created.error;
            return b;
        }
        b->renderer = std::make_unique<eng::GlRenderer>(b->log, eng::Quality::Low);
        buildScene(*b->renderer, b->scene);
        b->frame = frameParams(b->created.window->drawableSize());
        return b;
    }();
    return *b;
}

void BM_Frame(benchmark::State& state) {
    Bench& b = bench();
    if (!b.renderer) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    b.renderer->setQuality(eng::Quality(state.range(0)));
    for (int warm = 0; warm < 5; ++warm) {  // shader variants are compiled on first use
        drawFrame(*b.renderer, b.scene, b.frame);
        b.created.window->present();
    }
    for (auto _ : state) {
        drawFrame(*b.renderer, b.scene, b.frame);
        b.created.window->present();
        glFinish();
    }
    const eng::RenderStats& st = b.renderer->stats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["scene_tris"] = double(b.scene.triangles);
    state.counters["drawn_tris"] = double(st.triangles);
    state.counters["draw_calls"] = double(st.drawCalls);
    state.counters["shadow_calls"] = double(st.shadowDrawCalls);
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Arg(2)->ArgName("quality")->UseRealTime()->Unit(benchmark::kMillisecond);

// What a player waits for: exec, linking, window, context, shaders, first frame on screen.
int firstFrameChild() {
    eng::Log log;
    log.setEchoToStderr(false);
    eng::WindowDef def;
    def.vsync = false;
    eng::Window::Created created = eng::Window::create(def, log);
    if (!created.window) return 2;
    {
        eng::GlRenderer renderer(log, eng::Quality::Medium);
        Scene scene;
        const eng::MeshData box = eng::makeBox({2, 2, 2});
        scene.objects.push_back({renderer.createMesh(box), {material({1.0f, 0.5f, 0.1f})}, glm::mat4(1.0f)});
        drawFrame(renderer, scene, frameParams(created.window->drawableSize()));
        created.window->present();
        glFinish();
        const char done = 'F';
        if (write(STDOUT_FILENO, &done, 1) != 1) return 3;
    }
    return 0;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    if (!bench().renderer) {
        state.SkipWithError(bench().error.c_str());
        return;
    }
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        state.SkipWithError("cannot find this program's path");
        return;
    }
    self[n] = '\0';
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        char* argv[] = {self, const_cast<char*>(kFirstFrameChild), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char byte = 0;
        const bool presented = spawned == 0 && read(fds[0], &byte, 1) == 1;
        const auto end = std::chrono::steady_clock::now();
        close(fds[0]);
        int status = 0;
        if (spawned == 0) waitpid(pid, &status, 0);
        if (!presented) {
            state.SkipWithError("the child process did not present a frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kFirstFrameChild) == 0) return firstFrameChild();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
