/*
 * Turns a scene's components into one frame of renderer calls and keeps the GPU resources they
 * need. Shared meshes and textures are cached by description key or name, while meshes that a
 * renderer holds itself are tracked by address and version. On top of these caches, render keeps a
 * resolved entry per mesh renderer, so unchanged descriptions skip the lookups. Instanced copies
 * are gathered into batches during the scene walk and submitted after it; the rest go out at once.
 * render must come before present, which takes any requested screenshot and swaps the window; both
 * do nothing without a window.
 */
#include "engine/render/render_system.h"

#include "engine/core/asset_name.h"
#include "engine/core/draw_interpolation.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/render_settings.h"
#include "engine/render/window.h"

namespace eng {

namespace {
vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The shadow radius is not part of the lighting, so render copies it into the frame separately.
LightingParams lightingOf(const RenderSettings& s) {
    LightingParams l;
    l.sunDirection = s.sunDirection;
    l.sunColor = rgb(s.sunColor);
    l.ambientSky = rgb(s.ambientSky);
    l.ambientGround = rgb(s.ambientGround);
    l.fogColor = rgb(s.fogColor);
    l.fogStart = s.fogStart;
    l.fogEnd = s.fogEnd;
    l.skyTop = rgb(s.skyTop);
    l.skyHorizon = rgb(s.skyHorizon);
    l.skyBottom = rgb(s.skyBottom);
    return l;
}
}  // namespace

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<Renderer> renderer, Window* window)
    : engine_(engine), renderer_(std::move(renderer)), window_(window) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::setQualityLevel(int level) {
    if (level < 0 || level > 2) return;
    renderer_->setQuality(static_cast<Quality>(level));
}

int RenderSystem::qualityLevel() const { return static_cast<int>(renderer_->quality()); }

// Checks the range itself, although setQualityLevel does too, so that an ignored level such as 3
// does not mark the quality as chosen by the launch.
void RenderSystem::setLaunchQuality(int level) {
    if (level < 0 || level > 2) return;
    setQualityLevel(level);
    qualityFromLaunch_ = true;
}

MeshData RenderSystem::buildMesh(const MeshDesc& desc) {
    std::string error;
    MeshData mesh = buildMeshData(desc, error);
    if (!error.empty()) engine_.log().error(error + "; drawing a box");
    return mesh;
}

// The handle is cached whatever the build gave, so a faulty description logs its error once per
// key, not once per frame.
MeshHandle RenderSystem::meshFor(const MeshDesc& desc) {
    const std::string key = desc.key();
    if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
    const MeshHandle h = renderer_->createMesh(buildMesh(desc));
    meshes_.emplace(key, h);
    return h;
}

// Call only for a renderer that has its own mesh, since the data is dereferenced. A new entry
// holds an empty pointer and so counts as stale; a changed version replaces the GPU mesh even at
// the same address.
MeshHandle RenderSystem::ownMeshFor(const MeshRenderer& mr) {
    const std::shared_ptr<const MeshData> data = mr.ownMeshIfAny();
    OwnMesh& entry = ownMeshes_[data.get()];
    // The address may be that of a copy gone since, so the entry is only trusted while it points here.
    const bool current = entry.data.lock() == data && entry.version == mr.ownMeshVersion();
    if (current) return entry.handle;
    if (entry.handle.valid()) renderer_->destroyMesh(entry.handle);
    entry = OwnMesh{data, mr.ownMeshVersion(), renderer_->createMesh(*data)};
    return entry.handle;
}

void RenderSystem::dropGoneOwnMeshes() {
    for (auto it = ownMeshes_.begin(); it != ownMeshes_.end();) {
        if (it->second.data.expired()) {
            if (it->second.handle.valid()) renderer_->destroyMesh(it->second.handle);
            it = ownMeshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Built-in names win over asset files of the same name. A refused name is cached too, with a none
// handle, so its error is logged once.
TextureHandle RenderSystem::textureFor(const std::string& name) {
    if (name.empty()) return {};
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    TextureHandle h;
    if (name == "checker")
        h = renderer_->createTexture(makeCheckerTexture(64, 8, {0.95f, 0.95f, 0.95f, 1.0f}, {0.15f, 0.15f, 0.18f, 1.0f}));
    else if (name == "road")
        h = renderer_->createTexture(makeRoadTexture());
    else if (name == "stripes")
        h = renderer_->createTexture(makeStripeTexture(64, 4, {1, 0.8f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1}, true));
    else if (const std::string fault = assetNameFault(name); !fault.empty())
        engine_.log().error("texture '" + name + "' is not a file inside the assets (" + fault + "); drawing it untextured");
    else
        h = renderer_->loadTexture(engine_.assetPath(name));
    textures_.emplace(name, h);
    return h;
}

Material RenderSystem::materialFor(const MaterialDesc& desc) {
    Material m;
    m.baseColor = desc.color.rgba();
    m.emissive = rgb(desc.emissive);
    m.shininess = desc.shininess;
    m.specular = desc.specular;
    m.texture = textureFor(desc.texture);
    return m;
}

void RenderSystem::addInstance(MeshHandle mesh, const std::vector<Material>& materials, bool castShadows, const glm::mat4& model) {
    // A field of copies shares one or two meshes, so the batches are few and a scan finds them.
    for (InstanceBatch& b : batches_)
        if (b.mesh == mesh && b.castShadows == castShadows && b.materials == materials) {
            b.models.push_back(model);
            return;
        }
    // Near and far copies of one renderer type carry different mesh handles and so land in
    // separate batches.
    batches_.push_back({mesh, castShadows, materials, {model}});
}

void RenderSystem::render() {
    if (!window_) return;
    Scene& scene = engine_.scene();
    frame_.viewportSize = window_->drawableSize();
    if (const auto* settings = scene.findObjectOfType<RenderSettings>()) {
        frame_.lighting = lightingOf(*settings);
        frame_.shadow.radius = settings->shadowRadius;
    }
    vec3 eye(0.0f);
    if (const Camera* cam = Camera::main(scene)) {
        eye = cam->transform().position();
        frame_.camera = cam->params();
        frame_.shadow.focus = cam->transform().position() + cam->transform().forward() * 12.0f;
    }
    renderer_->beginFrame(frame_);
    // Every 600 frames, drops entries unused for more than 600: at frame 1200, one last drawn at
    // 599 goes and one drawn at 600 stays until 1800. The counter is raised first, so frames start
    // at 1 and a lastFrame of 0 marks a new entry.
    if (++frames_ % 600 == 0) std::erase_if(resolved_, [&](const auto& kv) { return kv.second.lastFrame < frames_ - 600; });
    DrawInterpolation* drawn = engine_.find<DrawInterpolation>();
    if (drawn) drawn->prepareFrame();
    for (auto* mr : scene.findObjectsOfType<MeshRenderer>()) {
        if (!mr->enabled()) continue;
        Resolved& r = resolved_[mr];
        if (!mr->ownMeshIfAny() && (!r.meshResolved || !(r.mesh == mr->mesh))) {
            r.mesh = mr->mesh;
            r.handle = meshFor(mr->mesh);
            r.meshResolved = true;
        }
        // Must run before lastFrame is updated below, or a new entry would no longer be
        // recognised.
        if (r.lastFrame == 0 || r.materials != mr->materialsView()) {
            r.materials = mr->materialsView();
            r.drawn.clear();
            for (const auto& desc : r.materials) r.drawn.push_back(materialFor(desc));
        }
        r.lastFrame = frames_;
        DrawItem item;
        item.mesh = mr->ownMeshIfAny() ? ownMeshFor(*mr) : r.handle;
        item.materials = r.drawn;
        item.model = mr->transform().localToWorld();
        // Multiplied from the left, the shift acts in world space, after the object's own
        // transform.
        if (drawn)
            if (auto shift = drawn->shiftOf(mr->gameObject())) item.model = *shift * item.model;
        // Column 3 of the matrix is the drawn world position, shift included. With farDistance 50,
        // a copy at 60 takes the far mesh and one at exactly 50 keeps the near one; 0 or less
        // turns the swap off.
        if (mr->farDistance > 0.0f && !mr->ownMeshIfAny() && glm::distance(vec3(item.model[3]), eye) > mr->farDistance) {
            if (!r.farResolved || !(r.farMesh == mr->farMesh)) {
                r.farMesh = mr->farMesh;
                r.farHandle = meshFor(mr->farMesh);
                r.farResolved = true;
            }
            item.mesh = r.farHandle;
        }
        item.lightmapScaleOffset = mr->lightmapBakedIntoMesh ? vec4(1.0f, 1.0f, 0.0f, 0.0f) : mr->lightmapScaleOffset;
        item.castShadows = mr->castShadows;
        // Batches carry only mesh, materials, shadow flag and matrices, so the lightmap placement
        // set above does not reach instanced copies.
        if (mr->instanced && !mr->ownMeshIfAny()) addInstance(item.mesh, r.drawn, item.castShadows, item.model);
        else renderer_->submit(item);
    }
    // Batches were emptied after last frame's submission, so one still empty here gained no copy
    // in this frame's walk.
    std::erase_if(batches_, [](const InstanceBatch& b) { return b.models.empty(); });  // nothing drew it this frame
    for (InstanceBatch& b : batches_) {
        InstancedDrawItem item;
        item.mesh = b.mesh;
        item.materials = b.materials;
        item.models = b.models;
        item.castShadows = b.castShadows;
        renderer_->submitInstanced(item);
        b.models.clear();
    }
    for (auto* ps : scene.findObjectsOfType<ParticleSystem>())
        if (ps->effect() && ps->effect()->alive()) renderer_->submitParticles(*ps->effect());
    renderer_->endFrame();
    // Waits until endFrame so that cleanup destroys no mesh while the frame is still open.
    dropGoneOwnMeshes();
}

void RenderSystem::present() {
    if (!window_) return;
    renderer_->finishFrame();
    if (!screenshotPath_.empty()) {
        if (renderer_->writeScreenshot(screenshotPath_)) engine_.log().info("screenshot written to " + screenshotPath_);
        // Cleared even when writing failed, so each request gets one attempt.
        screenshotPath_.clear();
    }
    window_->present();
}

}  // namespace eng
