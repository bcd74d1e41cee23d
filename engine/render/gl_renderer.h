// The OpenGL 3.3 renderer: sky gradient, lit and fogged meshes sorted by state, instanced copies
// of one mesh in one call, the sun's shadow map (Medium, High), 4x MSAA (High), batched particles. Owned by the engine context; made after
// the Window (whose context must be current) and destroyed before it.
#pragma once

#include "engine/render/frustum.h"
#include "engine/render/gl_instance_streams.h"
#include "engine/render/gl_mesh.h"
#include "engine/render/gl_particle_pass.h"
#include "engine/render/gl_render_target.h"
#include "engine/render/gl_shader_program.h"
#include "engine/render/handle_pool.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow_fit.h"

#include <string>
#include <vector>

namespace eng {

class GlRenderer final : public Renderer {
public:
    enum class ShaderKind { Lit, Sky, Shadow, Particle };

    // Meshes wind their triangles counter-clockwise about the outward normal (the normal is
    // cross(b - a, c - a)). The left-handed view (view_projection.h) mirrors the picture, so an
    // outward face arrives clockwise on the screen and in the shadow map: clockwise is the front.
    static constexpr GLenum kFrontFace = GL_CW;

    explicit GlRenderer(Log& log, Quality quality = Quality::Medium);
    ~GlRenderer() override;

    MeshHandle createMesh(const MeshData& mesh) override;
    void destroyMesh(MeshHandle mesh) override;
    TextureHandle createTexture(const TextureData& texture) override;
    void destroyTexture(TextureHandle texture) override;
    RenderTargetHandle createRenderTarget(glm::ivec2 size) override;
    void destroyRenderTarget(RenderTargetHandle target) override;

    void setQuality(Quality quality) override { pendingQuality_ = quality; }
    Quality quality() const override { return pendingQuality_; }

    void beginFrame(const FrameParams& frame) override;
    void submit(const DrawItem& item) override;
    void submitInstanced(const InstancedDrawItem& item) override;
    void submitParticles(const ParticleEffect& effect) override;
    void endFrame() override;
    void finishFrame() override;

    bool readPixels(RenderTargetHandle target, PixelImage& out) override;
    const RenderStats& stats() const override { return stats_; }

    // Test hook: replaces the fragment source of one kind of program (empty restores the real
    // one); the program is rebuilt at its next use, going through the usual failure handling.
    void overrideFragmentSourceForTest(ShaderKind kind, std::string source);

private:
    struct GlTexture {
        GLuint id = 0;
        bool mipmaps = false;
    };
    GlTexture uploadTexture(const TextureData& texture);
    struct FrameMaterial {
        Material material;
        GLuint texture = 0;  // 0: none
    };
    struct FrameDraw {
        MeshHandle mesh;
        glm::mat4 model;
        glm::mat3 normalMatrix;
        glm::vec4 lightmapScaleOffset;
        GLuint lightmap;
        uint32_t firstMaterial;
        uint32_t materialCount;
    };
    // The copies of one instanced item that survived culling: ranges of instances_.
    struct InstancedDraw {
        MeshHandle mesh;
        uint32_t firstMaterial;
        uint32_t materialCount;
        uint32_t first, count;              // in view
        uint32_t shadowFirst, shadowCount;  // in the shadow volume, when they cast
    };
    struct DrawCommand {
        uint64_t key;
        uint32_t draw;
        uint32_t slot;
        bool operator<(const DrawCommand& o) const { return key < o.key; }
    };
    struct LitProgram {
        GlShaderProgram program;
        GLint viewProj, model, normalMatrix, lightmapST, shadowMatrix, sunDirection, shadowTexel, baseColor, emissive,
            shininess, specular, hasTexture, hasLightmap, sunColor, ambientSky, ambientGround, fogColor, fogRange,
            cameraPos, shadowMapTexel;
        int taps = -1;  // shadow taps the program was built for
    };

    void applyQuality();
    void ensureLitProgram(LitProgram& lit);  // lit_ or litInstanced_
    void ensureProgram(GlShaderProgram& program, ShaderKind kind);
    void setFrameUniforms(const LitProgram& lit, glm::vec2 fogRange);
    void setMaterialUniforms(const LitProgram& lit, const FrameMaterial& fm);
    void shadowPass();
    void scenePass();
    void skyPass();
    void drawCommands(const std::vector<DrawCommand>& commands);
    // The instanced draws whose materials are blended (or not); sets the program's frame uniforms first.
    void drawInstanced(bool blended, glm::vec2 fogRange);
    void resolveToWindow();
    GLuint textureId(TextureHandle handle) const;
    // The live mesh of a submitted item; null for a stale or none handle, which is counted as
    // skipped and warned about once.
    const GlMesh* submittedMesh(MeshHandle handle);

    HandlePool<GlMesh, MeshTag> meshes_;
    HandlePool<GlTexture, TextureTag> textures_;
    HandlePool<GlRenderTarget, RenderTargetTag> targets_;
    GLuint emptyVao_ = 0;  // the sky's triangle needs a bound vertex array and no buffers

    Quality pendingQuality_;
    Quality activeQuality_;
    bool qualityApplied_ = false;
    QualitySettings settings_;
    float maxAnisotropy_ = 1.0f;  // 1: the driver offers no anisotropic filtering
    bool softwareRasteriser_ = false;

    LitProgram lit_{};
    LitProgram litInstanced_{};
    GlShaderProgram sky_, shadow_, shadowInstanced_;
    GlParticlePass particles_;
    std::string overrides_[4];

    GlRenderTarget shadowMap_;
    GlRenderTarget msaa_;

    FrameParams frame_;
    glm::mat4 viewProj_{1.0f};
    glm::vec3 cameraPos_{0.0f};
    glm::vec3 cameraForward_{0.0f, 0.0f, 1.0f};
    glm::vec3 sunDir_{0.0f, 1.0f, 0.0f};
    Frustum viewFrustum_;
    Frustum shadowFrustum_;
    ShadowVolume shadowVolume_;
    bool inFrame_ = false;
    glm::ivec2 lastBackBufferSize_{0};
    long long framesEnded_ = 0;
    bool warmPending_ = false;  // the particle pass is to be warmed for the quality now applied
    bool resolvePending_ = false;  // the window's frame still sits in msaa_, bound for the UI to draw on

    std::vector<FrameMaterial> materials_;
    std::vector<FrameDraw> draws_;
    std::vector<DrawCommand> opaque_;
    std::vector<DrawCommand> blended_;
    std::vector<uint32_t> shadowCasters_;  // indices into draws_
    std::vector<InstancedDraw> instanced_;
    GlInstanceStreams instances_;
    RenderStats stats_, pending_;
    bool warnedStale_ = false;
};

}  // namespace eng
