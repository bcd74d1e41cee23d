// Draws a mesh on its object with one material per slot. Reading the material list gives a
// copy; assigning one replaces the whole list (paint jobs swap them). It is also the object's mesh
// holder: `mesh` names a mesh that every renderer of an equal record shares, and ownMesh() gives
// this renderer a copy of its own to change (lightmap coordinates baked per tile, for one).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_desc.h"

namespace eng {

class MeshRenderer : public Component {
public:
    MeshDesc mesh;
    vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};  // uv1 * xy + zw picks the lightmap region
    bool castShadows = true;
    // Drawn in one instanced draw with every other instanced renderer of an equal mesh, materials
    // and shadow flag: for many copies of one small mesh (a cloud field's puffs). A renderer with
    // its own mesh copy draws on its own.
    bool instanced = false;
    // Past `farDistance` metres from the camera (0: never), `farMesh` draws in place of `mesh`: a
    // coarser one, for a mesh seen mostly small and fogged far away.
    MeshDesc farMesh;
    float farDistance = 0.0f;
    // The mesh's own uv1 already points into its atlas region (baked from lightmapScaleOffset), so
    // drawing applies no scale and offset again.
    bool lightmapBakedIntoMesh = false;

    std::vector<MaterialDesc> materials() const { return materials_; }
    void setMaterials(std::vector<MaterialDesc> m) { materials_ = std::move(m); }
    size_t materialCount() const { return materials_.size(); }
    const std::vector<MaterialDesc>& materialsView() const { return materials_; }  // no copy, for drawing

    // This renderer's own copy of its mesh, built on the CPU from `mesh` on first use (a record
    // that cannot be built gives one error line and a box, as drawing does). The shared mesh of the
    // record is never changed through it. Call ownMeshChanged() after changing it.
    MeshData& ownMesh();
    void ownMeshChanged() { ++ownVersion_; }
    // The copy, or null while the renderer draws the shared mesh; and how often it was changed.
    std::shared_ptr<const MeshData> ownMeshIfAny() const { return own_; }
    unsigned ownMeshVersion() const { return ownVersion_; }

    static void reflect(Reflect<MeshRenderer>& r) {
        r.field("mesh", &MeshRenderer::mesh)
            .field("materials", &MeshRenderer::materials_)
            .field("lightmapScaleOffset", &MeshRenderer::lightmapScaleOffset)
            .field("castShadows", &MeshRenderer::castShadows)
            .field("instanced", &MeshRenderer::instanced)
            .field("farMesh", &MeshRenderer::farMesh)
            .field("farDistance", &MeshRenderer::farDistance);
    }

private:
    std::vector<MaterialDesc> materials_{MaterialDesc{}};
    std::shared_ptr<MeshData> own_;
    unsigned ownVersion_ = 0;
};

}  // namespace eng
