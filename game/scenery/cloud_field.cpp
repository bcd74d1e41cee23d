/*
 * Plans clouds by random steps, in rows along z and points along x, with the height map deciding
 * which points get one.
 */
#include "game/scenery/cloud_field.h"

#include "engine/render/cpu_image.h"

namespace game {

glm::ivec2 heightMapPixel(float x, float z, const CloudFieldDef& def, int width, int height) {
    const float px = x * static_cast<float>(width) / (def.endPos.x - def.startPos.x);
    const float pz = z * static_cast<float>(height) / (def.endPos.z - def.startPos.z);
    return {static_cast<int>(px), static_cast<int>(pz)};  // truncation toward zero
}

std::vector<CloudPlacement> planCloudField(const CloudFieldDef& def, const eng::CpuImage& heightMap, const CloudRandom& random) {
    std::vector<CloudPlacement> out;
    // A density of 0 would make every step 0 and the loops endless.
    if (def.density <= 0.0f || def.templateCount < 1) return out;
    const float d = def.density;
    float z = def.startPos.z;
    if (!(z < def.endPos.z)) return out;
    do {
        z += random.range(0.5f * d, 1.5f * d);
        float x = def.startPos.x;
        while (x < def.endPos.x) {
            // With density 10, steps run from 2 to 50; the bound is tested before the step, so the
            // last point may pass endPos.
            x += random.range(d / 5.0f, 5.0f * d);
            const glm::ivec2 p = heightMapPixel(x, z, def, heightMap.width(), heightMap.height());
            const eng::vec4 px = heightMap.pixel(p.x, p.y);
            if (!placesCloud(px.g)) continue;
            // Drawn only for accepted points, so rejected ones use up no template pick.
            const int pick = random.index(def.templateCount);
            out.push_back({{x, kCloudHeight, z}, {px.b * kCloudWidth, kCloudDepth, px.b * kCloudWidth}, pick});
        }
    } while (z < def.endPos.z);
    return out;
}

}  // namespace game
