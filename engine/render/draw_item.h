// One mesh to draw this frame: what MeshRenderer submits. Valid until Renderer::submit returns:
// the renderer copies what it needs, so materials may live on the caller's stack.
#pragma once

#include "engine/render/material.h"
#include "engine/render/render_handles.h"

#include <glm/glm.hpp>

#include <span>

namespace eng {

struct DrawItem {
    MeshHandle mesh;                         // a stale or none handle is skipped and counted
    std::span<const Material> materials;     // one per submesh slot; slots past the end reuse the
                                             // last one, and an empty span draws plain white
    glm::mat4 model{1.0f};                   // mesh to world
    glm::vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};  // uv1 * xy + zw picks the lightmap region
    TextureHandle lightmap;                  // none: lit by sun and ambient; else the baked lightmap
                                             // replaces both, darkened where live shadows fall
    bool castShadows = true;
};

// Copies of one mesh, all with the same materials, drawn together: one GL draw per material slot
// for every copy in view. What the RenderSystem submits for renderers marked `instanced` that share
// a mesh, materials and shadow flag. Valid until Renderer::submitInstanced returns.
struct InstancedDrawItem {
    MeshHandle mesh;                         // a stale or none handle is skipped and counted
    std::span<const Material> materials;     // as DrawItem's
    std::span<const glm::mat4> models;       // mesh to world, one per copy
    bool castShadows = true;
};

}  // namespace eng
