// The rendering service of the engine context: owns the renderer (OpenGL in a window, null when
// headless) and, each frame, draws the shown mesh renderers and particle effects as seen by the
// main camera, lit by the scene's render settings.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/service.h"
#include "engine/render/frame_params.h"
#include "engine/render/mesh_desc.h"
#include "engine/render/renderer.h"

namespace eng {

class Engine;
class MeshRenderer;
class Window;

class RenderSystem : public Service {
public:
    // `window` may be null (headless): the renderer is then a NullRenderer.
    RenderSystem(Engine& engine, std::unique_ptr<Renderer> renderer, Window* window);
    ~RenderSystem() override;

    Renderer& renderer() { return *renderer_; }
    Window* window() const { return window_; }
    bool headless() const { return window_ == nullptr; }

    // 0 Low, 1 Medium, 2 High; takes effect from the next frame.
    void setQualityLevel(int level);
    int qualityLevel() const;
    // The quality the launch asked for (--quality), applied now. It holds for the run: a choice the
    // game saved earlier waits for a launch that asks for none (qualityFromLaunch tells the game).
    void setLaunchQuality(int level);
    bool qualityFromLaunch() const { return qualityFromLaunch_; }

    // Asks for a PNG of the next presented frame.
    void requestScreenshot(std::string path) { screenshotPath_ = std::move(path); }

    // The lighting of the last frame (sky, fog, sun), as the scene's settings gave it.
    const FrameParams& lastFrame() const { return frame_; }

    void render() override;
    // See Renderer::finishFrame; present calls it when nothing did.
    void finishFrame() { renderer_->finishFrame(); }
    // After the UI has drawn: screenshot, then present.
    void present();

    // GPU resources of data records, made once and shared by every renderer that asks.
    MeshHandle meshFor(const MeshDesc& desc);
    TextureHandle textureFor(const std::string& name);
    Material materialFor(const MaterialDesc& desc);

private:
    MeshData buildMesh(const MeshDesc& desc);
    MeshHandle ownMeshFor(const MeshRenderer& mr);
    void dropGoneOwnMeshes();
    // Meshes of renderers that hold their own copy, by that copy; dropped when the copy is gone.
    struct OwnMesh {
        std::weak_ptr<const MeshData> data;
        unsigned version = 0;
        MeshHandle handle;
    };
    std::map<const MeshData*, OwnMesh> ownMeshes_;
    Engine& engine_;
    std::unique_ptr<Renderer> renderer_;
    Window* window_;
    bool qualityFromLaunch_ = false;
    FrameParams frame_;
    std::string screenshotPath_;
    std::map<std::string, MeshHandle> meshes_;
    std::map<std::string, TextureHandle> textures_;
    // What each drawn renderer resolved to, kept while its descriptions stay equal, so that a
    // frame builds no cache key and looks up no texture name for an unchanged mesh. Entries are
    // a function of the descriptions alone, so one left by a renderer that is gone is harmless;
    // those not drawn for a while are dropped.
    struct Resolved {
        MeshDesc mesh;
        std::vector<MaterialDesc> materials;
        MeshHandle handle;
        bool meshResolved = false;  // `handle` is made from `mesh` (a renderer with a mesh of its own has none)
        MeshDesc farMesh;
        MeshHandle farHandle;
        bool farResolved = false;
        std::vector<Material> drawn;
        long long lastFrame = 0;
    };
    std::unordered_map<const class MeshRenderer*, Resolved> resolved_;
    long long frames_ = 0;
    // The instanced renderers of a frame, gathered by mesh, materials and shadow flag. Kept from
    // frame to frame while drawn, so that their matrices' storage is reused.
    struct InstanceBatch {
        MeshHandle mesh;
        bool castShadows = true;
        std::vector<Material> materials;
        std::vector<glm::mat4> models;
    };
    std::vector<InstanceBatch> batches_;
    void addInstance(MeshHandle mesh, const std::vector<Material>& materials, bool castShadows, const glm::mat4& model);
};

}  // namespace eng
