// Lightmap placement baked into mesh coordinates: each secondary (u, v) becomes
// (offset u + scale u × u, offset v + scale v × v), so the mesh points straight into its atlas region.
#pragma once

#include <span>

#include "engine/core/math.h"

namespace game {

// `scaleOffset` is (scale u, scale v, offset u, offset v), as MeshRenderer::lightmapScaleOffset holds it.
inline eng::vec2 bakedLightmapUv(eng::vec2 uv, eng::vec4 scaleOffset) {
    return {scaleOffset.z + scaleOffset.x * uv.x, scaleOffset.w + scaleOffset.y * uv.y};
}

inline void bakeLightmapUvs(std::span<eng::vec2> uv1, eng::vec4 scaleOffset) {
    for (eng::vec2& uv : uv1) uv = bakedLightmapUv(uv, scaleOffset);
}

}  // namespace game
