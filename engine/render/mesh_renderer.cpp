/*
 * Builds a renderer's private mesh on first request and keeps it, so editing `mesh` afterwards
 * does not rebuild the copy.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/engine.h"
#include "engine/render/mesh_builder.h"

namespace eng {

MeshData& MeshRenderer::ownMesh() {
    if (!own_) {
        std::string error;
        own_ = std::make_shared<MeshData>(buildMeshData(mesh, error));
        if (!error.empty()) engine().log().error(gameObject().path() + ": " + error + "; drawing a box");
        ++ownVersion_;
    }
    return *own_;
}

}  // namespace eng
