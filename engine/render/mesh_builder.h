// The triangles of a mesh record: the one place where a MeshDesc becomes a MeshData, so that what
// the renderer draws and what a mesh collider stands on are the same mesh. CPU only (no GPU), so
// headless runs build colliders from it too. Free functions; the caller owns the result.
#pragma once

#include <cstddef>
#include <string>

#include "engine/render/mesh_data.h"
#include "engine/render/mesh_desc.h"

namespace eng {

// Points of a ribbon's path, at most: the path is data, and each point costs a few triangles.
inline constexpr size_t kMaxRibbonPoints = 4096;

// The mesh `desc` describes. An unknown kind, a ribbon with fewer than two path points or more than
// kMaxRibbonPoints gives a 1 m box instead and says why in `error` (left empty on success).
MeshData buildMeshData(const MeshDesc& desc, std::string& error);

}  // namespace eng
