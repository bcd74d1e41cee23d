/*
 * Hashes raw bytes, so padding inside a material counts too.
 */
#include "engine/render/draw_sort.h"

namespace eng {

uint32_t materialDigest(const void* material, size_t bytes) {
    // FNV-1a folded to 16 bits.
    uint32_t h = 2166136261u;
    const auto* p = static_cast<const unsigned char*>(material);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 16777619u;
    // For example, 0x12345678 folds to 0x1234 ^ 0x5678 = 0x444C.
    return (h >> 16) ^ (h & 0xFFFFu);
}

}  // namespace eng
