// Draws a mesh on its object with one material per slot. Reading the material list gives a
// copy; assigning one replaces the whole list (paint jobs swap them).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh_desc.h"

namespace eng {

class MeshRenderer : public Component {
public:
    MeshDesc mesh;
    vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};  // uv1 * xy + zw picks the lightmap region
    bool castShadows = true;

    std::vector<MaterialDesc> materials() const { return materials_; }
    void setMaterials(std::vector<MaterialDesc> m) { materials_ = std::move(m); }
    size_t materialCount() const { return materials_.size(); }
    const std::vector<MaterialDesc>& materialsView() const { return materials_; }  // no copy, for drawing

    static void reflect(Reflect<MeshRenderer>& r) {
        r.field("mesh", &MeshRenderer::mesh)
            .field("materials", &MeshRenderer::materials_)
            .field("lightmapScaleOffset", &MeshRenderer::lightmapScaleOffset)
            .field("castShadows", &MeshRenderer::castShadows);
    }

private:
    std::vector<MaterialDesc> materials_{MaterialDesc{}};
};

}  // namespace eng
