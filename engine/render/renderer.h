// The renderer service: owns GPU meshes, textures and render targets behind handles, and draws
// one frame at a time from submitted draw items. Owned by the engine context; GlRenderer draws
// with OpenGL 3.3, NullRenderer (headless runs) accepts everything and draws nothing.
//
// A frame: beginFrame, any number of submit/submitParticles, endFrame. After endFrame the window's
// back buffer (framebuffer 0) is bound with the full viewport: the UI draws there, then the app
// calls Window::present (whose pre-swap hooks run last). Screenshots read that back buffer.
#pragma once

#include "engine/core/log.h"
#include "engine/render/draw_item.h"
#include "engine/render/frame_params.h"
#include "engine/render/mesh_data.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_handles.h"
#include "engine/render/render_quality.h"
#include "engine/render/texture_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Counts of the last finished frame.
struct RenderStats {
    int drawCalls = 0;        // GL draw calls of the scene, sky and particles
    int shadowDrawCalls = 0;  // of the shadow map
    int triangles = 0;        // in the scene pass
    int culled = 0;           // draw items outside the view (and outside the shadow volume)
    int skipped = 0;          // draw items with a stale or none mesh handle
    int particles = 0;        // quads drawn
    int instances = 0;        // copies drawn by instanced draws (each counted in `triangles`)
};

// Pixels read back from a target: RGBA, rows bottom to top as GL stores them.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }  // y = 0 at the bottom
};

class Renderer {
public:
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Mesh data that fails validateMeshData gives one error line and a none handle (draws nothing).
    virtual MeshHandle createMesh(const MeshData& mesh) = 0;
    virtual void destroyMesh(MeshHandle mesh) = 0;
    // An invalid image gives one error line and a checker texture.
    virtual TextureHandle createTexture(const TextureData& texture) = 0;
    // A file that cannot be read gives one error line and a checker texture.
    TextureHandle loadTexture(const std::string& path);
    virtual void destroyTexture(TextureHandle texture) = 0;
    // An offscreen colour + depth target of `size` pixels, to draw into instead of the window.
    virtual RenderTargetHandle createRenderTarget(glm::ivec2 size) = 0;
    virtual void destroyRenderTarget(RenderTargetHandle target) = 0;

    // Takes effect at the next beginFrame; the GPU buffers of the level are made then.
    virtual void setQuality(Quality quality) = 0;
    virtual Quality quality() const = 0;

    virtual void beginFrame(const FrameParams& frame) = 0;
    virtual void submit(const DrawItem& item) = 0;
    // Each copy is culled on its own; the copies left are drawn in one call per slot (and one more
    // in the shadow map when they cast); a copy wholly past the fog's end is not drawn (it would
    // show as fog colour alone). Blended materials draw after the blended scene, in the order
    // given rather than back to front, so they suit copies that seldom overlap.
    virtual void submitInstanced(const InstancedDrawItem& item) = 0;
    virtual void submitParticles(const ParticleEffect& effect) = 0;
    virtual void endFrame() = 0;

    // The target (none: the back buffer) as last drawn; false when nothing can be read. Read the
    // back buffer before Window::present: after the swap its contents are undefined.
    virtual bool readPixels(RenderTargetHandle target, PixelImage& out) = 0;
    // Writes the target as a PNG (same timing as readPixels); false, after one error line, when it cannot.
    bool writeScreenshot(const std::string& path, RenderTargetHandle target = {});

    virtual const RenderStats& stats() const = 0;

protected:
    explicit Renderer(Log& log) : log_(log) {}
    Log& log_;
};

}  // namespace eng
