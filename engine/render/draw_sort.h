// Sort keys of the renderer's draw list: opaque draws grouped so that GL state changes are fewest
// (shader, then textures, then material values, then mesh), blended draws from far to near.
#pragma once

#include <cstdint>
#include <cstring>

namespace eng {

// Each field is masked to its bit width (shader 4, texture 12, lightmap 12, material 16, mesh 20):
// an index beyond its field only costs a state change, never a wrong draw.
constexpr uint64_t opaqueDrawKey(uint32_t shader, uint32_t texture, uint32_t lightmap, uint32_t material, uint32_t mesh) {
    return (uint64_t(shader & 0xFu) << 60) | (uint64_t(texture & 0xFFFu) << 48) | (uint64_t(lightmap & 0xFFFu) << 36) |
           (uint64_t(material & 0xFFFFu) << 20) | uint64_t(mesh & 0xFFFFFu);
}

// Ascending keys run from the farthest draw to the nearest; `viewDepth` in metres, at least 0.
inline uint64_t blendedDrawKey(float viewDepth) {
    if (!(viewDepth > 0.0f)) viewDepth = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &viewDepth, sizeof bits);  // non-negative floats order as their bit patterns
    return ~uint64_t(bits);
}

// A 16-bit digest of a material's bytes: equal materials share a key and draw together.
uint32_t materialDigest(const void* material, size_t bytes);

}  // namespace eng
