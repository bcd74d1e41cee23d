// The renderer of headless runs: hands out handles and validates meshes like the GL renderer,
// so that content errors show up the same, but keeps no pixels and draws nothing.
#pragma once

#include "engine/render/handle_pool.h"
#include "engine/render/renderer.h"

namespace eng {

class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(Log& log) : Renderer(log) {}

    MeshHandle createMesh(const MeshData& mesh) override;
    void destroyMesh(MeshHandle mesh) override { meshes_.remove(mesh); }
    TextureHandle createTexture(const TextureData& texture) override;
    void destroyTexture(TextureHandle texture) override { textures_.remove(texture); }
    RenderTargetHandle createRenderTarget(glm::ivec2) override { return targets_.add(0); }
    void destroyRenderTarget(RenderTargetHandle target) override { targets_.remove(target); }

    void setQuality(Quality quality) override { quality_ = quality; }
    Quality quality() const override { return quality_; }

    void beginFrame(const FrameParams&) override { pending_ = {}; }
    void submit(const DrawItem& item) override;
    void submitInstanced(const InstancedDrawItem& item) override;
    void submitParticles(const ParticleEffect&) override {}
    void endFrame() override { stats_ = pending_; }

    bool readPixels(RenderTargetHandle, PixelImage&) override { return false; }
    const RenderStats& stats() const override { return stats_; }

private:
    HandlePool<char, MeshTag> meshes_;
    HandlePool<char, TextureTag> textures_;
    HandlePool<char, RenderTargetTag> targets_;
    Quality quality_ = Quality::Medium;
    RenderStats stats_, pending_;
};

}  // namespace eng
