/*
 * Collects a frame's draws on the CPU, then renders them with OpenGL. beginFrame() fixes the
 * camera, shadow volume and quality and empties the lists; the submit calls cull items and append
 * to them; endFrame() sorts and draws shadows, opaque meshes, sky, blended meshes and particles,
 * in that order. The lists refer to one another by index: a command names a draw, and a draw names
 * a run of materials_. A multisampled window frame is copied to the window later, by
 * finishFrame(), readPixels() or an endFrame() that draws to another target.
 */
#include "engine/render/gl_renderer.h"

#include "engine/render/draw_sort.h"
#include "engine/render/gl_shader_sources.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/view_projection.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstring>
#include <limits>

namespace eng {

namespace {

constexpr Material kDefaultMaterial{};
constexpr float kOpaqueAlpha = 0.999f;  // alpha at or above this draws in the opaque pass

// From shadow clip space (-1..1) to shadow map coordinates and depth (0..1).
const glm::mat4 kShadowBias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));

// glm stores matrices by column, as GL expects, hence no transpose.
void setMatrixUniform(GLint location, const glm::mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, &m[0][0]); }

}  // namespace

// Needs a current GL context. The quality is just recorded here; its settings and shadow map are
// made by applyQuality() in the first beginFrame().
GlRenderer::GlRenderer(Log& log, Quality quality) : Renderer(log), pendingQuality_(quality), activeQuality_(quality) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    softwareRasteriser_ = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                          name.find("Software Rasterizer") != std::string::npos;
    // On a software rasteriser the query is skipped and maxAnisotropy_ keeps its initial value.
    // Later code sets anisotropy only when this limit is above 1.
    if (!softwareRasteriser_ &&
        (gl::hasExtension("GL_EXT_texture_filter_anisotropic") || gl::hasExtension("GL_ARB_texture_filter_anisotropic")))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
    // The sky triangle has no vertex buffer, but a core profile still refuses to draw without a
    // bound vertex array.
    glGenVertexArrays(1, &emptyVao_);
    // Capacities a busy frame reaches; past them the vectors grow once and keep the space.
    materials_.reserve(8192);
    draws_.reserve(4096);
    opaque_.reserve(8192);
    blended_.reserve(1024);
    shadowCasters_.reserve(4096);
    instanced_.reserve(64);
}

// Runs while the GL context is still current. Mesh and texture entries hold plain GL names, so
// they are deleted by hand before the pools go.
GlRenderer::~GlRenderer() {
    meshes_.forEach([](GlMesh& m) { releaseGlMesh(m); });
    textures_.forEach([](GlTexture& t) { glDeleteTextures(1, &t.id); });
    targets_.forEach([](GlRenderTarget& t) { t.release(); });
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Validation comes first because uploadGlMesh() requires data that has passed it. A mesh that
// fails gives an empty handle and uploads nothing.
MeshHandle GlRenderer::createMesh(const MeshData& mesh) {
    if (const std::string problem = validateMeshData(mesh); !problem.empty()) {
        log_.error("mesh '" + mesh.name + "' " + problem + "; it will not be drawn");
        return {};
    }
    return meshes_.add(uploadGlMesh(mesh));
}

void GlRenderer::destroyMesh(MeshHandle mesh) {
    if (auto m = meshes_.remove(mesh)) {
        // The instance buffer is told first, while the mesh still holds its GL names.
        instances_.forget(*m);
        releaseGlMesh(*m);
    }
}

GlRenderer::GlTexture GlRenderer::uploadTexture(const TextureData& data) {
    GlTexture t;
    t.mipmaps = data.mipmaps;
    // Rows arrive top first; GL's v = 0 is the bottom row, as texture coordinates expect.
    const size_t row = size_t(data.width) * 4;
    // The rows are copied in reverse: in a texture 4 rows high, source row 0 lands in row 3 and
    // row 3 in row 0.
    std::vector<uint8_t> flipped(data.rgba.size());
    for (int y = 0; y < data.height; ++y)
        std::memcpy(&flipped[size_t(data.height - 1 - y) * row], &data.rgba[size_t(y) * row], row);
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data.width, data.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    const GLint wrap = data.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const GLint mag = data.nearest ? GL_NEAREST : GL_LINEAR;
    // A mipmap filter is chosen just for textures that get mipmaps; without the smaller levels GL
    // would treat such a texture as incomplete. With `nearest`, texels stay sharp within a level
    // while two levels are still blended.
    const GLint min = data.mipmaps ? (data.nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    if (data.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        if (maxAnisotropy_ > 1.0f)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(settings_.anisotropy, maxAnisotropy_));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

// Pixels that are invalid or too large for the driver are replaced by a checker pattern, so the
// caller gets a handle to a real texture and the fault shows on screen.
TextureHandle GlRenderer::createTexture(const TextureData& texture) {
    if (!texture.valid()) {
        log_.error("texture '" + texture.name + "' has no valid pixels; using a checker texture");
        return textures_.add(uploadTexture(makeCheckerTexture()));
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (texture.width > maxSize || texture.height > maxSize) {
        log_.error("texture '" + texture.name + "' is " + std::to_string(texture.width) + "x" + std::to_string(texture.height) +
                   ", beyond the driver's " + std::to_string(maxSize) + "; using a checker texture");
        return textures_.add(uploadTexture(makeCheckerTexture()));
    }
    return textures_.add(uploadTexture(texture));
}

void GlRenderer::destroyTexture(TextureHandle texture) {
    if (auto t = textures_.remove(texture)) glDeleteTextures(1, &t->id);
}

RenderTargetHandle GlRenderer::createRenderTarget(glm::ivec2 size) {
    GlRenderTarget target;
    // When this fails, create() has already released its objects. When it succeeds, the move below
    // leaves `target` with zero names, so its destructor deletes nothing the pool now owns.
    if (!target.create(GlRenderTarget::Kind::Color, size)) {
        log_.error("cannot create a " + std::to_string(size.x) + "x" + std::to_string(size.y) + " render target");
        return {};
    }
    return targets_.add(std::move(target));
}

void GlRenderer::destroyRenderTarget(RenderTargetHandle target) { targets_.remove(target); }

// Gives 0 for a handle the pool does not know. The draw code reads 0 as "no texture" and tells the
// shader so through uHasTexture or uHasLightmap.
GLuint GlRenderer::textureId(TextureHandle handle) const {
    const GlTexture* t = textures_.get(handle);
    return t ? t->id : 0;
}

// Storing the source is not enough, as a built program would stay in use. Releasing it makes the
// next pass that needs it build again, with the override if that is not empty. Lit and shadow each
// have an instanced twin that must go too.
void GlRenderer::overrideFragmentSourceForTest(ShaderKind kind, std::string source) {
    overrides_[int(kind)] = std::move(source);
    switch (kind) {
        case ShaderKind::Lit: lit_.program.release(), litInstanced_.program.release(); break;
        case ShaderKind::Sky: sky_.release(); break;
        case ShaderKind::Shadow: shadow_.release(), shadowInstanced_.release(); break;
        case ShaderKind::Particle: particles_.dropProgram(); break;
    }
}

// Turns the pending quality into settings_ and brings the GL objects in line with it. It runs at
// the start of a frame, so the settings do not change between culling and drawing. settings_ may
// end up lower than the quality asks for, on a software rasteriser or after a failed allocation.
void GlRenderer::applyQuality() {
    activeQuality_ = pendingQuality_;
    settings_ = qualitySettings(activeQuality_);
    if (softwareRasteriser_) settings_ = forSoftwareRasteriser(settings_);
    if (settings_.shadowMapSize > 0) {
        const glm::ivec2 size(settings_.shadowMapSize);
        if (!shadowMap_.matches(GlRenderTarget::Kind::ShadowDepth, size) &&
            !shadowMap_.create(GlRenderTarget::Kind::ShadowDepth, size)) {
            log_.error("cannot create the shadow map; drawing without shadows");
            // A size of 0 is the test for "no shadows" throughout the renderer: in caster culling,
            // in the shadow pass and in the frame uniforms. Zero taps carries the same choice into
            // the lit shader when it is next built.
            settings_.shadowMapSize = 0;
            settings_.shadowTaps = 0;
        }
    } else {
        shadowMap_.release();
    }
    if (settings_.msaaSamples == 0) msaa_.release();  // made at the frame's size when first needed
    if (maxAnisotropy_ > 1.0f) {
        const float a = std::min(settings_.anisotropy, maxAnisotropy_);
        // Textures uploaded earlier still carry the old quality's anisotropy. Those without
        // mipmaps never had it set.
        textures_.forEach([a](GlTexture& t) {
            if (!t.mipmaps) return;
            glBindTexture(GL_TEXTURE_2D, t.id);
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, a);
        });
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    qualityApplied_ = true;
    // New settings can change the state that particles are drawn in, so they are warmed up again.
    warmPending_ = true;
}

// The number of shadow taps is compiled in as a define, so a change of quality that alters it
// rebuilds the program. Both variants come through here; the address of `lit` tells which one it
// is. Uniform locations belong to a linked program and are fetched again after each build.
void GlRenderer::ensureLitProgram(LitProgram& lit) {
    if (lit.program.built() && lit.taps == settings_.shadowTaps) return;
    lit.taps = settings_.shadowTaps;
    const bool instanced = &lit == &litInstanced_;
    const std::string defines = "#define SHADOW_TAPS " + std::to_string(lit.taps) + "\n" + (instanced ? "#define INSTANCED\n" : "");
    const std::string& fs = overrides_[int(ShaderKind::Lit)];
    lit.program.build(instanced ? "lit instanced" : "lit", kLitVertex, fs.empty() ? kLitFragment : std::string_view(fs), defines, log_);
    const GlShaderProgram& p = lit.program;
    lit.viewProj = p.uniform("uViewProj");
    lit.model = p.uniform("uModel");
    lit.normalMatrix = p.uniform("uNormalMatrix");
    lit.lightmapST = p.uniform("uLightmapST");
    lit.shadowMatrix = p.uniform("uShadowMatrix");
    lit.sunDirection = p.uniform("uSunDirection");
    lit.shadowTexel = p.uniform("uShadowTexel");
    lit.baseColor = p.uniform("uBaseColor");
    lit.emissive = p.uniform("uEmissive");
    lit.shininess = p.uniform("uShininess");
    lit.specular = p.uniform("uSpecular");
    lit.hasTexture = p.uniform("uHasTexture");
    lit.hasLightmap = p.uniform("uHasLightmap");
    lit.sunColor = p.uniform("uSunColor");
    lit.ambientSky = p.uniform("uAmbientSky");
    lit.ambientGround = p.uniform("uAmbientGround");
    lit.fogColor = p.uniform("uFogColor");
    lit.fogRange = p.uniform("uFogRange");
    lit.cameraPos = p.uniform("uCameraPos");
    lit.shadowMapTexel = p.uniform("uShadowMapTexel");
    // Sampler uniforms are kept by the program, so setting them once per build is enough. The
    // units are fixed: 0 for the material texture, 1 for the lightmap, 2 for the shadow map.
    // Binding code elsewhere has to use the same numbers.
    glUseProgram(p.id());
    glUniform1i(p.uniform("uTexture"), 0);
    glUniform1i(p.uniform("uLightmap"), 1);
    glUniform1i(p.uniform("uShadowMap"), 2);
}

// Serves the sky and plain shadow programs; a kind other than Sky builds the shadow one. Lit
// programs go through ensureLitProgram() instead.
void GlRenderer::ensureProgram(GlShaderProgram& program, ShaderKind kind) {
    if (program.built()) return;
    const std::string& fs = overrides_[int(kind)];
    if (kind == ShaderKind::Sky) program.build("sky", kSkyVertex, fs.empty() ? kSkyFragment : std::string_view(fs), "", log_);
    else program.build("shadow", kShadowVertex, fs.empty() ? kShadowFragment : std::string_view(fs), "", log_);
}

// Must precede the submit calls, which are ignored outside a frame. The quality is applied first
// because the shadow volume below is fitted to the shadow map's size.
void GlRenderer::beginFrame(const FrameParams& frame) {
    if (!qualityApplied_ || pendingQuality_ != activeQuality_) applyQuality();
    frame_ = frame;
    frame_.viewportSize = glm::max(frame.viewportSize, glm::ivec2(1));
    // A live render target's own size wins over the requested one, so the aspect ratio, viewport
    // and copies agree with its buffers. The clamp above keeps the aspect ratio from dividing by
    // zero in a minimised window.
    if (const GlRenderTarget* t = targets_.get(frame.target)) frame_.viewportSize = t->size();
    const CameraParams& cam = frame_.camera;
    const float aspect = float(frame_.viewportSize.x) / float(frame_.viewportSize.y);
    viewProj_ = cameraProjection(cam, aspect) * cam.view;
    // The columns of the inverse view are the camera's axes and position in the world: 0 is right,
    // 1 is up, 3 is the position. Particles use the first two to face the camera.
    const glm::mat4 cameraToWorld = glm::inverse(cam.view);
    cameraPos_ = glm::vec3(cameraToWorld[3]);
    cameraForward_ = glm::normalize(glm::vec3(cameraToWorld[2]));  // the view looks along its +Z
    viewFrustum_ = Frustum(viewProj_);
    const float sunLength = glm::length(frame_.lighting.sunDirection);
    // A zero sun direction cannot be normalised, so the sun is then put straight overhead.
    sunDir_ = sunLength > 1e-6f ? frame_.lighting.sunDirection / sunLength : glm::vec3(0, 1, 0);
    if (settings_.shadowMapSize > 0) {
        const ShadowParams& s = frame_.shadow;
        shadowVolume_ = fitShadowVolume(sunDir_, s.focus, s.radius, s.casterDistance, settings_.shadowMapSize);
        shadowFrustum_ = Frustum(shadowVolume_.viewProjection);
    }
    materials_.clear();
    // Entry 0 is the default material. An item without materials keeps firstMaterial 0 and
    // materialCount 1 and so draws with it; this entry has to go in before anything is submitted.
    materials_.push_back({kDefaultMaterial, 0});
    draws_.clear();
    opaque_.clear();
    blended_.clear();
    shadowCasters_.clear();
    instanced_.clear();
    instances_.clear();
    particles_.clear();
    particles_.setCamera(glm::normalize(glm::vec3(cameraToWorld[0])), glm::normalize(glm::vec3(cameraToWorld[1])));
    pending_ = {};
    inFrame_ = true;
}

// Counts every bad item in the statistics but logs just the first, so that a stale handle
// submitted each frame does not flood the log.
const GlMesh* GlRenderer::submittedMesh(MeshHandle handle) {
    const GlMesh* mesh = meshes_.get(handle);
    if (mesh) return mesh;
    ++pending_.skipped;
    if (!warnedStale_) log_.warning("a draw item names a destroyed or missing mesh; such items are skipped");
    warnedStale_ = true;
    return nullptr;
}

// Tests the item's bounding sphere against the camera and shadow frustums and drops it only if it
// is in neither. A caster behind the camera is kept for its shadow but gets no draw commands. The
// others get one command per non-empty slot, opaque or blended by the material's alpha.
void GlRenderer::submit(const DrawItem& item) {
    if (!inFrame_) return;
    const GlMesh* mesh = submittedMesh(item.mesh);
    if (!mesh) return;
    const glm::vec3 center(item.model * glm::vec4(mesh->bounds.center(), 1.0f));
    // The longest axis decides, so the sphere still encloses the mesh under uneven scale: a radius
    // of 2 scaled by (1, 3, 2) becomes 6.
    const float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                                  glm::length(glm::vec3(item.model[2]))});
    const float radius = mesh->bounds.radius() * scale;
    const bool visible = viewFrustum_.intersectsSphere(center, radius);
    const bool casts = settings_.shadowMapSize > 0 && item.castShadows && shadowFrustum_.intersectsSphere(center, radius);
    if (!visible && !casts) {
        ++pending_.culled;
        return;
    }
    // The inverse transpose keeps normals perpendicular to their surface when the model matrix
    // scales unevenly. It is computed once here and reused for the draw's slots.
    FrameDraw draw{item.mesh, item.model, glm::transpose(glm::inverse(glm::mat3(item.model))), item.lightmapScaleOffset,
                   textureId(item.lightmap), 0, 1};
    if (!item.materials.empty()) {
        draw.firstMaterial = static_cast<uint32_t>(materials_.size());
        draw.materialCount = static_cast<uint32_t>(item.materials.size());
        for (const Material& m : item.materials) materials_.push_back({m, textureId(m.texture)});
    }
    // Commands store this index, not a pointer, since draws_ may move its contents as it grows.
    const auto index = static_cast<uint32_t>(draws_.size());
    draws_.push_back(draw);
    if (casts) shadowCasters_.push_back(index);
    if (!visible) return;
    const float distance = glm::length(center - cameraPos_);
    for (uint32_t s = 0; s < mesh->slots.size(); ++s) {
        if (mesh->slots[s].indexCount == 0) continue;
        // With fewer materials than slots the last one is repeated: three slots and two materials
        // use materials 0, 1 and 1. materialCount is at least 1, so the subtraction cannot wrap.
        const FrameMaterial& fm = materials_[draw.firstMaterial + std::min(s, draw.materialCount - 1)];
        if (fm.material.baseColor.a < kOpaqueAlpha) {
            blended_.push_back({blendedDrawKey(distance), index, s});
        } else {
            const uint32_t digest = materialDigest(&fm.material, sizeof(Material));
            // Draws that share texture, lightmap, material and mesh get equal keys and end up side
            // by side after sorting, which lets drawCommands() skip repeated state changes.
            opaque_.push_back({opaqueDrawKey(0, fm.texture, draw.lightmap, digest, item.mesh.index), index, s});
        }
    }
}

// Culls the copies one by one and stores the survivors as two adjoining ranges of instances_, one
// for the camera and one for the shadow map. With 20 matrices already stored, and 6 of 10 copies
// visible and 8 casting, `first` is 20, `count` 6, `shadowFirst` 26 and `shadowCount` 8. A copy in
// both ranges is stored twice, which allows each pass to draw its range with a single call per
// slot or mesh.
void GlRenderer::submitInstanced(const InstancedDrawItem& item) {
    if (!inFrame_) return;
    const GlMesh* mesh = submittedMesh(item.mesh);
    if (!mesh) return;
    InstancedDraw draw{item.mesh, 0, 1, static_cast<uint32_t>(instances_.size()), 0, 0, 0};
    const glm::vec3 boundsCenter = mesh->bounds.center();
    const float boundsRadius = mesh->bounds.radius();
    auto sphereOf = [&](const glm::mat4& m) {
        const float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        return std::pair(glm::vec3(m * glm::vec4(boundsCenter, 1.0f)), boundsRadius * scale);
    };
    // A copy wholly past the fog's end would draw in the fog colour alone; a field of copies
    // reaching to the horizon would spend most of its triangles there.
    const LightingParams& l = frame_.lighting;
    // Without a usable fog range the limit is infinite and the distance test rejects nothing. With
    // fog ending at 100, a copy centred at 103 with radius 5 is kept, as its near side is at 98.
    const float fogEnd = l.fogEnd > l.fogStart ? l.fogEnd : std::numeric_limits<float>::infinity();
    for (const glm::mat4& m : item.models) {
        const auto [center, radius] = sphereOf(m);
        if (glm::length(center - cameraPos_) - radius < fogEnd && viewFrustum_.intersectsSphere(center, radius)) instances_.add(m);
    }
    draw.count = static_cast<uint32_t>(instances_.size()) - draw.first;
    draw.shadowFirst = static_cast<uint32_t>(instances_.size());
    if (settings_.shadowMapSize > 0 && item.castShadows)
        for (const glm::mat4& m : item.models) {
            const auto [center, radius] = sphereOf(m);
            if (shadowFrustum_.intersectsSphere(center, radius)) instances_.add(m);
        }
    draw.shadowCount = static_cast<uint32_t>(instances_.size()) - draw.shadowFirst;
    pending_.culled += int(item.models.size() - draw.count);  // copies out of view
    if (draw.count == 0 && draw.shadowCount == 0) return;
    if (!item.materials.empty()) {
        draw.firstMaterial = static_cast<uint32_t>(materials_.size());
        draw.materialCount = static_cast<uint32_t>(item.materials.size());
        for (const Material& m : item.materials) materials_.push_back({m, textureId(m.texture)});
    }
    instanced_.push_back(draw);
}

void GlRenderer::submitParticles(const ParticleEffect& effect) {
    if (inFrame_ && !effect.particles().empty()) particles_.add(effect);
}

// Draws depth from the sun's side. A caster is drawn whole, with one call over the mesh's full
// index range, so slots and materials play no part and a see-through slot casts a solid shadow.
// Sorting by mesh lets casters of the same mesh share one vertex array binding.
void GlRenderer::shadowPass() {
    std::sort(shadowCasters_.begin(), shadowCasters_.end(),
              [this](uint32_t a, uint32_t b) { return draws_[a].mesh.index < draws_[b].mesh.index; });
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.fbo());
    glViewport(0, 0, shadowMap_.size().x, shadowMap_.size().y);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, the first value scaling with the
    // surface's slope. Without it, lit surfaces would fail the comparison against their own depth
    // and show stripes.
    glPolygonOffset(1.5f, 2.0f);
    if (!shadowCasters_.empty()) {
        ensureProgram(shadow_, ShaderKind::Shadow);
        glUseProgram(shadow_.id());
        const GLint model = shadow_.uniform("uModel");
        setMatrixUniform(shadow_.uniform("uLightViewProj"), shadowVolume_.viewProjection);
        setMatrixUniform(shadow_.uniform("uViewProj"), shadowVolume_.viewProjection);  // the fallback's name
        GLuint boundVao = 0;
        for (uint32_t i : shadowCasters_) {
            const FrameDraw& d = draws_[i];
            const GlMesh* mesh = meshes_.get(d.mesh);
            // The mesh was present at submit but may have been destroyed before endFrame(), so the
            // handle is looked up again.
            if (!mesh) continue;
            if (mesh->vao != boundVao) glBindVertexArray(boundVao = mesh->vao);
            setMatrixUniform(model, d.model);
            glDrawElements(GL_TRIANGLES, GLsizei(mesh->indexCount), GL_UNSIGNED_INT, nullptr);
            ++pending_.shadowDrawCalls;
        }
    }
    // The instanced program is built and bound at the first draw that needs it; a frame without
    // instanced casters never pays for it.
    bool programSet = false;
    for (const InstancedDraw& d : instanced_) {
        const GlMesh* mesh = meshes_.get(d.mesh);
        if (!mesh || d.shadowCount == 0) continue;
        if (!programSet) {
            programSet = true;
            if (!shadowInstanced_.built()) {
                const std::string& fs = overrides_[int(ShaderKind::Shadow)];
                shadowInstanced_.build("shadow instanced", kShadowVertex, fs.empty() ? kShadowFragment : std::string_view(fs),
                                       "#define INSTANCED\n", log_);
            }
            glUseProgram(shadowInstanced_.id());
            setMatrixUniform(shadowInstanced_.uniform("uLightViewProj"), shadowVolume_.viewProjection);
            setMatrixUniform(shadowInstanced_.uniform("uViewProj"), shadowVolume_.viewProjection);
        }
        instances_.bind(*mesh, d.shadowFirst);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(mesh->indexCount), GL_UNSIGNED_INT, nullptr, GLsizei(d.shadowCount));
        ++pending_.shadowDrawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws sorted commands with lit_, which the caller must have in use with its frame uniforms set.
// Vertex array, textures and material are remembered and sent again only on a change. The memory
// lasts for one call, since other passes change these bindings in between.
void GlRenderer::drawCommands(const std::vector<DrawCommand>& commands) {
    // The texture trackers start at ~0u because 0 already means "no texture".
    GLuint boundVao = 0, boundTexture = ~0u, boundLightmap = ~0u;
    uint32_t lastDraw = ~0u;
    Material current{};
    bool haveMaterial = false;
    for (const DrawCommand& c : commands) {
        const FrameDraw& d = draws_[c.draw];
        const GlMesh* mesh = meshes_.get(d.mesh);
        if (!mesh) continue;
        if (mesh->vao != boundVao) glBindVertexArray(boundVao = mesh->vao);
        if (c.draw != lastDraw) {
            lastDraw = c.draw;
            setMatrixUniform(lit_.model, d.model);
            glUniformMatrix3fv(lit_.normalMatrix, 1, GL_FALSE, &d.normalMatrix[0][0]);
            glUniform4fv(lit_.lightmapST, 1, &d.lightmapScaleOffset[0]);
            glUniform1i(lit_.hasLightmap, d.lightmap != 0);
            // A draw without a lightmap leaves the previous one bound; uHasLightmap is 0 for it.
            if (d.lightmap && d.lightmap != boundLightmap) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, boundLightmap = d.lightmap);
            }
        }
        const FrameMaterial& fm = materials_[d.firstMaterial + std::min(c.slot, d.materialCount - 1)];
        // The flag covers the first command: its material may equal the default-constructed
        // `current`, and its uniforms would then never be sent.
        if (!haveMaterial || !(fm.material == current)) {
            haveMaterial = true;
            current = fm.material;
            setMaterialUniforms(lit_, fm);
        }
        if (fm.texture && fm.texture != boundTexture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, boundTexture = fm.texture);
        }
        const Submesh& slot = mesh->slots[c.slot];
        // GL takes the start as a byte offset into the index buffer: firstIndex 300 becomes 1200
        // with 4-byte indices.
        glDrawElements(GL_TRIANGLES, GLsizei(slot.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(uintptr_t(slot.firstIndex) * sizeof(uint32_t)));
        ++pending_.drawCalls;
        pending_.triangles += int(slot.indexCount / 3);
    }
}

void GlRenderer::setMaterialUniforms(const LitProgram& lit, const FrameMaterial& fm) {
    const Material& m = fm.material;
    glUniform4fv(lit.baseColor, 1, &m.baseColor[0]);
    glUniform3fv(lit.emissive, 1, &m.emissive[0]);
    // Keeps the specular exponent within 1..512 whatever the material holds.
    glUniform1f(lit.shininess, std::clamp(m.shininess, 1.0f, 512.0f));
    glUniform1f(lit.specular, std::max(m.specular, 0.0f));
    glUniform1i(lit.hasTexture, fm.texture != 0);
}

// Runs twice a frame, for opaque and then for blended slots, and skips those of the other sort.
// One mesh can thus have slots in both passes. Blended copies are drawn in the order they were
// submitted, not by distance. Once something is drawn, litInstanced_ is left in use, so the caller
// must bind lit_ again before drawCommands().
void GlRenderer::drawInstanced(bool blended, glm::vec2 fogRange) {
    bool programSet = false;
    for (const InstancedDraw& d : instanced_) {
        const GlMesh* mesh = meshes_.get(d.mesh);
        if (!mesh || d.count == 0) continue;
        for (uint32_t s = 0; s < mesh->slots.size(); ++s) {
            const Submesh& slot = mesh->slots[s];
            const FrameMaterial& fm = materials_[d.firstMaterial + std::min(s, d.materialCount - 1)];
            if (slot.indexCount == 0 || (fm.material.baseColor.a < kOpaqueAlpha) != blended) continue;
            if (!programSet) {
                programSet = true;
                ensureLitProgram(litInstanced_);
                setFrameUniforms(litInstanced_, fogRange);
                // Copies have no lightmap. Uniforms outlive a frame, so scale 1, offset 0 and the
                // off switch are set explicitly.
                const glm::vec4 noLightmap(1.0f, 1.0f, 0.0f, 0.0f);
                glUniform4fv(litInstanced_.lightmapST, 1, &noLightmap[0]);
                glUniform1i(litInstanced_.hasLightmap, 0);
            }
            instances_.bind(*mesh, d.first);
            setMaterialUniforms(litInstanced_, fm);
            if (fm.texture) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, fm.texture);
            }
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(slot.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(uintptr_t(slot.firstIndex) * sizeof(uint32_t)), GLsizei(d.count));
            ++pending_.drawCalls;
            pending_.triangles += int(slot.indexCount / 3 * d.count);
            // Counted per slot drawn: 10 copies of a mesh with two slots in this pass add 20.
            pending_.instances += int(d.count);
        }
    }
}

// Runs after the opaque meshes, so pixels they cover are rejected by the depth test, and before
// the blended ones, which need the sky behind them. The inverse view-projection lets the shader
// turn screen positions back into world directions.
void GlRenderer::skyPass() {
    ensureProgram(sky_, ShaderKind::Sky);
    const LightingParams& l = frame_.lighting;
    glUseProgram(sky_.id());
    setMatrixUniform(sky_.uniform("uInvViewProj"), glm::inverse(viewProj_));
    glUniform3fv(sky_.uniform("uCameraPos"), 1, &cameraPos_[0]);
    glUniform3fv(sky_.uniform("uSkyTop"), 1, &l.skyTop[0]);
    glUniform3fv(sky_.uniform("uSkyHorizon"), 1, &l.skyHorizon[0]);
    glUniform3fv(sky_.uniform("uSkyBottom"), 1, &l.skyBottom[0]);
    glUniform3fv(sky_.uniform("uSunDirection"), 1, &sunDir_[0]);
    glUniform3fv(sky_.uniform("uSunColor"), 1, &l.sunColor[0]);
    glDepthFunc(GL_LEQUAL);  // the triangle sits at the far plane: it fills only the cleared depth
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // made in clip space: the meshes' winding rule does not apply to it
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++pending_.drawCalls;
    // Returns to the state endFrame() set up, which the blended and particle draws rely on.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Makes the program current and sends what stays the same for the whole frame. With shadows on it
// leaves texture unit 2 active, so later code has to select its unit before binding a texture.
void GlRenderer::setFrameUniforms(const LitProgram& lit, glm::vec2 fogRange) {
    const LightingParams& l = frame_.lighting;
    glUseProgram(lit.program.id());
    setMatrixUniform(lit.viewProj, viewProj_);
    glUniform3fv(lit.sunDirection, 1, &sunDir_[0]);
    glUniform3fv(lit.sunColor, 1, &l.sunColor[0]);
    glUniform3fv(lit.ambientSky, 1, &l.ambientSky[0]);
    glUniform3fv(lit.ambientGround, 1, &l.ambientGround[0]);
    glUniform3fv(lit.fogColor, 1, &l.fogColor[0]);
    glUniform2fv(lit.fogRange, 1, &fogRange[0]);
    glUniform3fv(lit.cameraPos, 1, &cameraPos_[0]);
    if (settings_.shadowMapSize > 0) {
        // The bias maps clip space to 0..1, as texture lookups need; clip x of -1 becomes 0 and 1
        // becomes 1.
        setMatrixUniform(lit.shadowMatrix, kShadowBias * shadowVolume_.viewProjection);
        glUniform1f(lit.shadowTexel, shadowVolume_.texelSize);
        glUniform1f(lit.shadowMapTexel, 1.0f / float(settings_.shadowMapSize));
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.depthTexture());
    }
}

void GlRenderer::scenePass() {
    ensureLitProgram(lit_);
    const LightingParams& l = frame_.lighting;
    // Holds the start and the inverse length: fog from 50 to 250 gives (50, 0.005). Both are 0
    // when the end is not past the start, which also avoids a division by zero.
    const glm::vec2 fogRange = l.fogEnd > l.fogStart ? glm::vec2(l.fogStart, 1.0f / (l.fogEnd - l.fogStart)) : glm::vec2(0.0f);
    setFrameUniforms(lit_, fogRange);
    std::sort(opaque_.begin(), opaque_.end());
    drawCommands(opaque_);
    drawInstanced(false, fogRange);
    skyPass();
    if (!blended_.empty() || !instanced_.empty()) {
        std::sort(blended_.begin(), blended_.end());
        // skyPass() and perhaps drawInstanced() have changed the current program. The uniforms set
        // on lit_ earlier are still in it, so binding is enough.
        glUseProgram(lit_.program.id());
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is still tested, so opaque meshes hide blended ones, but blended surfaces do not
        // write depth and so cannot hide each other.
        glDepthMask(GL_FALSE);
        drawCommands(blended_);
        drawInstanced(true, fogRange);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Read before the warm-up, whose invisible quad is not part of the frame's count.
    pending_.particles = int(particles_.quadCount());
    pending_.drawCalls += particles_.draw(viewProj_, cameraPos_, l.fogColor, fogRange, overrides_[int(ShaderKind::Particle)], log_);
    // The first coin or boost of a level would otherwise pay for the particle program and its
    // blend variants in its own frame. Not on the very first frame, which start-up waits for.
    if (warmPending_ && framesEnded_ > 0) {
        // Returns false while real quads are queued, so the flag stays set and the next frame
        // tries again.
        if (particles_.warmUp(viewProj_, cameraPos_, cameraForward_, l.fogColor, fogRange, overrides_[int(ShaderKind::Particle)], log_))
            warmPending_ = false;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

// Draws what was submitted. Does nothing without a matching beginFrame(), and later submits are
// ignored until the next one.
void GlRenderer::endFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    // The UI may have changed any of these since the last frame.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(kFrontFace);
    glDisable(GL_BLEND);
    // Clearing obeys the scissor box and the write masks, so one left over from the UI would leave
    // part of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // Both the shadow and scene passes draw from the instance buffer, so it is filled before
    // either.
    instances_.upload();
    if (settings_.shadowMapSize > 0) shadowPass();

    GLuint destination = 0;
    if (frame_.target.valid()) {
        if (const GlRenderTarget* t = targets_.get(frame_.target)) destination = t->fbo();
        else log_.warning("the frame's render target was destroyed; drawing to the window instead");
    }
    // A window frame left unresolved is either superseded by this one or must be kept from it.
    if (destination != 0) resolveToWindow();
    resolvePending_ = false;
    const glm::ivec2 size = frame_.viewportSize;
    GLuint sceneFbo = destination;
    if (settings_.msaaSamples > 0) {
        if (!msaa_.matches(GlRenderTarget::Kind::ColorMultisample, size, settings_.msaaSamples) &&
            !msaa_.create(GlRenderTarget::Kind::ColorMultisample, size, settings_.msaaSamples)) {
            log_.error("cannot create the antialiased scene target; drawing without antialiasing");
            // Stays 0 until the quality is applied again, so a failure is not retried and logged
            // each frame. create() has released msaa_, so its fbo() is 0 and the scene goes
            // straight to the destination.
            settings_.msaaSamples = 0;
        }
        if (msaa_.fbo()) sceneFbo = msaa_.fbo();
    }
    // The shadow pass and msaa_.create() leave other framebuffers bound.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, size.x, size.y);
    const glm::vec3 clear = frame_.lighting.skyHorizon;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    scenePass();

    // A software rasteriser bins the whole frame and starts drawing only at a flush: flushed here,
    // the scene is drawn on its threads while the UI is built on this one.
    glFlush();
    if (destination == 0) lastBackBufferSize_ = size;
    if (sceneFbo != destination && destination != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
        // Copying from a multisampled buffer averages its samples and requires equal source and
        // destination sizes.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else if (sceneFbo != destination) {
        // Resolving now would wait for the scene to be drawn; finishFrame does it once the UI is built.
        resolvePending_ = true;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Hands the window's viewport back after an offscreen frame. The size is unset until a window
    // frame has been drawn.
    if (lastBackBufferSize_.x > 0) glViewport(0, 0, lastBackBufferSize_.x, lastBackBufferSize_.y);
    // Published once complete, so the statistics never show a half-counted frame.
    stats_ = pending_;
    ++framesEnded_;
}

// Copies the antialiased scene to the window at most once per frame, as the flag is cleared first.
// If a change of quality has released msaa_ meanwhile, there is nothing to copy.
void GlRenderer::resolveToWindow() {
    if (!resolvePending_) return;
    resolvePending_ = false;
    if (!msaa_.fbo()) return;
    const glm::ivec2 size = msaa_.size();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The copy overwrites the window's colour over the frame's area, so anything meant to lie on top
// must be drawn after this call.
void GlRenderer::finishFrame() { resolveToWindow(); }

// Reads a target, or the window for an empty handle, as tightly packed RGBA with the bottom row
// first. Returns false with `out` untouched if the target is gone or no window frame has been
// drawn yet.
bool GlRenderer::readPixels(RenderTargetHandle target, PixelImage& out) {
    glm::ivec2 size = lastBackBufferSize_;
    GLuint fbo = 0;
    if (target.valid()) {
        const GlRenderTarget* t = targets_.get(target);
        if (!t) return false;
        fbo = t->fbo();
        size = t->size();
    }
    if (size.x <= 0 || size.y <= 0) return false;
    // The window may not have received its antialiased frame yet; reading now would give older
    // contents.
    if (fbo == 0) resolveToWindow();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glReadBuffer(fbo ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    out.width = size.x;
    out.height = size.y;
    // Widening the first factor makes the whole product size_t, so a large image does not overflow
    // int.
    out.rgba.resize(size_t(size.x) * size.y * 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return true;
}

}  // namespace eng
