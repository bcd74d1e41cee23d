/*
 * Start rewrites the secondary coordinates of the renderer's own mesh, reports the change, then
 * flags the placement as baked.
 */
#include "game/scenery/tile_baker.h"

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "game/scenery/lightmap_bake.h"

namespace game {

void TileBaker::Start() {
    auto* renderer = gameObject().getComponent<eng::MeshRenderer>();
    if (!renderer) throw eng::ContentError("TileBaker needs a MeshRenderer on its object");
    eng::MeshData& mesh = renderer->ownMesh();
    bakeLightmapUvs(mesh.uv1, renderer->lightmapScaleOffset);
    renderer->ownMeshChanged();
    // The scale and offset keep their values, so this flag alone records that they are already
    // applied.
    renderer->lightmapBakedIntoMesh = true;
}

}  // namespace game
