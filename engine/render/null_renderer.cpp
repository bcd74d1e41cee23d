/*
 * Issues handles from pools that store a dummy byte for each resource, and reports bad content.
 * Draws naming no live mesh are counted in pending_, which becomes the published stats when the
 * frame ends.
 */
#include "engine/render/null_renderer.h"

namespace eng {

MeshHandle NullRenderer::createMesh(const MeshData& mesh) {
    if (const std::string problem = validateMeshData(mesh); !problem.empty()) {
        log_.error("mesh '" + mesh.name + "' " + problem + "; it will not be drawn");
        return {};
    }
    return meshes_.add(0);
}

TextureHandle NullRenderer::createTexture(const TextureData& texture) {
    // Unlike a refused mesh, a bad texture still gets a live handle.
    if (!texture.valid()) log_.error("texture '" + texture.name + "' has no valid pixels; using a checker texture");
    return textures_.add(0);
}

void NullRenderer::submit(const DrawItem& item) {
    if (!meshes_.get(item.mesh)) ++pending_.skipped;
}

void NullRenderer::submitInstanced(const InstancedDrawItem& item) {
    if (!meshes_.get(item.mesh)) ++pending_.skipped;
}

}  // namespace eng
