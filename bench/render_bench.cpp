// Frame rate of the GL renderer at 1280x720 with vsync off, per quality level, on a scene of about
// 100,000 triangles and on a quarter of it; the same triangles through a minimal GL program (the
// driver's floor, to read the renderer's own cost against); and the time from process start to
// the first presented frame. Needs a display (run under xvfb-run); without one all are skipped.
#include "engine/render/gl_mesh.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_shader_program.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/view_projection.h"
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

// Handed to posix_spawn so that the child inherits this process's environment, including the
// DISPLAY setting that xvfb-run provides.
extern char** environ;

namespace {

// main compares its first argument with this, which lets one executable be both the benchmark
// runner and the process whose startup is timed.
constexpr const char* kFirstFrameChild = "--first-frame-child";

// What drawFrame submits. Objects may share a mesh, and buildScene adds a shared mesh's triangles
// again for each object that uses it, so the total counts what is submitted rather than what is
// stored.
struct Scene {
    struct Object {
        eng::MeshHandle mesh;
        std::vector<eng::Material> materials;
        glm::mat4 model;
        size_t source = 0;  // index of its mesh data among those kept for the floor benchmark
    };
    std::vector<Object> objects;
    int triangles = 0;
};

// A null renderer is the sign that no window could be made; error then holds the reason, and the
// benchmarks pass it to SkipWithError.
struct Bench {
    eng::Log log;
    eng::Window::Created created;
    std::unique_ptr<eng::GlRenderer> renderer;
    Scene full;     // about 100,000 triangles
    Scene quarter;  // about 25,000
    std::vector<eng::MeshData> fullMeshes;  // kept for the floor benchmark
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

// A sprawl of track pieces, coins and floating blocks, merged the way a level merges its static
// geometry: about 230 draw items for the full scene; `parts` of 4 builds that share of it.
void buildScene(eng::Renderer& r, Scene& s, int parts, std::vector<eng::MeshData>* keep) {
    const eng::TextureHandle road = r.createTexture(eng::makeRoadTexture());
    size_t kept = 0;
    // Leaves in kept the index of the mesh just stored, which the caller copies into
    // Object::source. With a null keep it stays 0, which does no harm because the floor benchmark
    // reads source for the full scene alone.
    auto create = [&](const eng::MeshData& m) {
        kept = keep ? keep->size() : 0;
        if (keep) keep->push_back(m);
        return r.createMesh(m);
    };
    // With parts at 4 this makes 20 ribbons, in rows of five 40 apart in x, each row 60 further
    // along negative z. Adding 150 spheres and 20 box batches gives 190 objects; counting the
    // three materials of a ribbon separately gives the 230 items.
    for (int t = 0; t < 5 * parts; ++t) {
        eng::RibbonDef d;
        const float baseX = float(t % 5) * 40.0f - 80.0f, baseZ = -float(t / 5) * 60.0f;
        for (int i = 0; i < 200; ++i) {
            // Dividing by 199, not 200, makes the last of the 200 points land exactly on 1. Adding
            // t to the angles below shifts the bends, so the ribbons differ in shape.
            const float a = float(i) / 199.0f;
            d.path.push_back({baseX + 12.0f * std::sin(a * 6.0f + t), 4.0f * std::sin(a * 9.0f), baseZ - a * 120.0f});
            d.bankDegrees.push_back(20.0f * std::cos(a * 6.0f + t));
        }
        const eng::MeshData mesh = eng::makeRibbon(d);
        s.triangles += triangleCount(mesh);
        const eng::MeshHandle handle = create(mesh);
        s.objects.push_back({handle, {material({1, 1, 1}, road), material({0.95f, 0.3f, 0.2f}), material({0.3f, 0.3f, 0.4f})},
                             glm::mat4(1.0f), kept});
    }
    const eng::MeshData sphere = eng::makeSphere(1.0f, 10, 16);
    const eng::MeshHandle sphereMesh = create(sphere);
    const size_t sphereSource = kept;
    // The multiplication comes first, so parts of 4 gives 150 spheres and parts of 1 gives 37,
    // rounded down from 37.5. They share one mesh and differ in their model matrix.
    for (int i = 0; i < 150 * parts / 4; ++i) {
        const glm::vec3 at(float(i % 15) * 12.0f - 84.0f, 6.0f + float(i % 3), -float(i / 15) * 25.0f);
        s.triangles += triangleCount(sphere);
        s.objects.push_back({sphereMesh, {material({1.0f, 0.8f, 0.2f})}, glm::translate(glm::mat4(1.0f), at), sphereSource});
    }
    const eng::MeshData box = eng::makeBox({2, 2, 2});
    for (int batch = 0; batch < 5 * parts; ++batch) {
        // Hides the int parameter of the same name inside the loop body; the loop condition above
        // still reads the parameter.
        std::vector<eng::MeshInstance> parts;
        for (int i = 0; i < 100; ++i) {
            const glm::vec3 at(float(i % 10) * 16.0f - 80.0f, -6.0f - float(batch % 4) * 3.0f, -float(batch) * 12.0f - float(i / 10) * 1.5f);
            // The instance holds a pointer to box, so box has to stay alive until mergeMeshes has
            // read it. The placement is passed per instance, which is why the merged object below
            // is drawn with an identity model matrix.
            parts.push_back({&box, glm::rotate(glm::translate(glm::mat4(1.0f), at), float(i) * 0.3f, glm::vec3(0, 1, 0))});
        }
        const eng::MeshData merged = eng::mergeMeshes(parts);
        s.triangles += triangleCount(merged);
        const eng::MeshHandle handle = create(merged);
        s.objects.push_back({handle, {material({0.3f, 0.7f, 0.9f})}, glm::mat4(1.0f), kept});
    }
}

eng::FrameParams frameParams(glm::ivec2 size) {
    eng::FrameParams f;
    f.viewportSize = size;
    f.camera.view = eng::cameraView(glm::vec3(0, 40, 60), glm::vec3(0, 0, -80), glm::vec3(0, 1, 0));
    f.camera.fovYDegrees = 60.0f;
    f.shadow.focus = {0, 0, -40};  // the default radius: what the game's follow camera covers
    return f;
}

// Submits the scene between beginFrame and endFrame but does not present it; callers do that
// themselves, followed by glFinish where the frame is timed.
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

// The static is set up on the first call, so whichever benchmark runs first triggers the window
// and both scenes, outside its timed loop. A failed window is remembered and not tried again.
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
        // Comes after the window, whose GL context the renderer needs. The quality given here is a
        // starting value, since BM_Frame sets its own before drawing.
        b->renderer = std::make_unique<eng::GlRenderer>(b->log, eng::Quality::Low);
        // The full scene alone keeps its mesh data, as the floor benchmark draws no other.
        buildScene(*b->renderer, b->full, 4, &b->fullMeshes);
        buildScene(*b->renderer, b->quarter, 1, nullptr);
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
    // The first argument is cast straight to the Quality enum, so the 0, 1, 2 registered below
    // must remain valid values of it. For the second, 100 picks the full scene and any other
    // number the quarter.
    b.renderer->setQuality(eng::Quality(state.range(0)));
    const Scene& scene = state.range(1) == 100 ? b.full : b.quarter;
    for (int warm = 0; warm < 5; ++warm) {  // shader variants are compiled on first use
        drawFrame(*b.renderer, scene, b.frame);
        b.created.window->present();
    }
    for (auto _ : state) {
        drawFrame(*b.renderer, scene, b.frame);
        b.created.window->present();
        // Waits until the GPU has finished the frame. Without it an iteration could end with work
        // still queued, and the time would show mostly the cost of issuing commands.
        glFinish();
    }
    const eng::RenderStats& st = b.renderer->stats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Counted on the CPU while the scene was built; the next three counters come from the
    // renderer's own statistics, read once after the loop.
    state.counters["scene_tris"] = double(scene.triangles);
    state.counters["drawn_tris"] = double(st.triangles);
    state.counters["draw_calls"] = double(st.drawCalls);
    state.counters["shadow_calls"] = double(st.shadowDrawCalls);
}
// Three qualities by two scenes make six runs. Real time is used because CPU time would leave out
// the time this thread spends blocked on the GPU.
BENCHMARK(BM_Frame)
    ->ArgsProduct({{0, 1, 2}, {100, 25}})
    ->ArgNames({"quality", "ktris"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The full scene's triangles with no lighting, textures, sky or sorting: position in, one colour
// out. What the driver costs for the geometry alone.
void BM_MinimalProgramFloor(benchmark::State& state) {
    Bench& b = bench();
    if (!b.renderer) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    // Uploaded in the order of fullMeshes, so an object's source is a valid index into this vector
    // too. Changing the order of one without the other would draw the wrong meshes.
    std::vector<eng::GlMesh> meshes;
    for (const eng::MeshData& m : b.fullMeshes) meshes.push_back(eng::uploadGlMesh(m));
    eng::GlShaderProgram program;
    program.build("floor", "layout(location = 0) in vec3 aPosition; uniform mat4 uViewProj; uniform mat4 uModel;\n"
                           "void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }",
                  "out vec4 fragColor; void main() { fragColor = vec4(1.0, 0.5, 0.1, 1.0); }", "", b.log);
    const glm::ivec2 size = b.frame.viewportSize;
    // Built from the same camera and viewport as BM_Frame, so both benchmarks look at the scene
    // from the same place.
    const glm::mat4 viewProj = eng::cameraProjection(b.frame.camera, float(size.x) / float(size.y)) * b.frame.camera.view;
    auto frame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // Uses the renderer's winding; with the opposite one, culling would drop the faces meant
        // to be seen.
        glFrontFace(eng::GlRenderer::kFrontFace);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program.id());
        glUniformMatrix4fv(program.uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        // Looked up once per frame rather than once per object, which keeps the lookup out of the
        // inner loop.
        const GLint model = program.uniform("uModel");
        for (const Scene::Object& o : b.full.objects) {
            const eng::GlMesh& m = meshes[o.source];
            glBindVertexArray(m.vao);
            glUniformMatrix4fv(model, 1, GL_FALSE, &o.model[0][0]);
            // Draws the whole index buffer in one call whatever the number of materials, so the
            // full scene takes 190 calls. The null pointer is an offset of zero into the index
            // buffer recorded in the vertex array.
            glDrawElements(GL_TRIANGLES, GLsizei(m.indexCount), GL_UNSIGNED_INT, nullptr);
        }
        glBindVertexArray(0);
        b.created.window->present();
        glFinish();
    };
    for (int warm = 0; warm < 3; ++warm) frame();
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The GL context lives on in bench(), so meshes not released here would stay allocated during
    // later benchmarks.
    for (eng::GlMesh& m : meshes) releaseGlMesh(m);
}
BENCHMARK(BM_MinimalProgramFloor)->UseRealTime()->Unit(benchmark::kMillisecond);

// What a player waits for: exec, linking, window, context, shaders, first frame on screen.
int firstFrameChild() {
    // Exit codes are 2 for no window and 3 for a failed write. The parent does not look at them:
    // it judges success by the byte on the pipe.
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
        scene.objects.push_back({renderer.createMesh(box), {material({1.0f, 0.5f, 0.1f})}, glm::mat4(1.0f), 0});
        drawFrame(renderer, scene, frameParams(created.window->drawableSize()));
        created.window->present();
        glFinish();
        const char done = 'F';
        // Sent after glFinish, so its arrival means the frame is complete. write goes straight to
        // the descriptor, with no stdio buffer to delay it.
        if (write(STDOUT_FILENO, &done, 1) != 1) return 3;
    }
    return 0;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    // Doubles as a check that a window can be opened at all before any child is started.
    if (!bench().renderer) {
        state.SkipWithError(bench().error.c_str());
        return;
    }
    char self[4096];
    // readlink adds no terminator, so one byte of the buffer is held back for the zero written
    // below.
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
        // The child's standard output becomes the write end of the pipe, where firstFrameChild
        // puts its byte.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        char* argv[] = {self, const_cast<char*>(kFirstFrameChild), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // Must come before the read. While the parent held a write end open, a child that died
        // without writing would never cause end of file, and the read would block forever.
        close(fds[1]);
        char byte = 0;
        // Blocks until the byte arrives, or returns 0 once the child has exited without sending
        // it. After a failed spawn the read is skipped.
        const bool presented = spawned == 0 && read(fds[0], &byte, 1) == 1;
        // Taken before waitpid, so the child's shutdown is not counted.
        const auto end = std::chrono::steady_clock::now();
        close(fds[0]);
        int status = 0;
        // Collects the child so that the iterations leave no zombie processes behind.
        if (spawned == 0) waitpid(pid, &status, 0);
        if (!presented) {
            state.SkipWithError("the child process did not present a frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
// The time is the one given to SetIterationTime, which leaves out the pipe setup and the wait. The
// count is fixed at ten, as each iteration runs a whole process.
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Checked before the benchmark library sees the arguments, so the child goes straight to its
    // one frame and its startup time includes no library setup.
    if (argc > 1 && std::strcmp(argv[1], kFirstFrameChild) == 0) return firstFrameChild();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
