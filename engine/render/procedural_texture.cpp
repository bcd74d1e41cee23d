/*
 * Fills small RGBA images pixel by pixel on the CPU. Shared helpers size the buffer and write one
 * pixel, and the make functions differ in how they pick a colour from the pixel's position. Sizes
 * and counts below 1 are raised to 1, so that no division by one of them meets a zero. The same
 * arguments give the same pixels, the road's grain included.
 */
#include "engine/render/procedural_texture.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Rounds rather than truncates: 0.5 becomes 127.5 and is stored as 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

TextureData blank(std::string name, int width, int height) {
    TextureData t;
    t.name = std::move(name);
    t.width = std::max(width, 1);
    t.height = std::max(height, 1);
    t.rgba.resize(size_t(t.width) * t.height * 4);
    return t;
}

void put(TextureData& t, int x, int y, glm::vec4 c) {
    uint8_t* p = &t.rgba[(size_t(y) * t.width + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

}  // namespace

TextureData makeCheckerTexture(int size, int cells, glm::vec4 a, glm::vec4 b) {
    TextureData t = blank("checker", size, size);
    // Whole pixels per cell: 64 over 8 gives 8, and more cells than pixels gives 1 rather than 0.
    const int cell = std::max(t.width / std::max(cells, 1), 1);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) put(t, x, y, ((x / cell + y / cell) % 2 == 0) ? a : b);
    t.nearest = true;
    return t;
}

TextureData makeRoadTexture(const RoadTextureDef& def) {
    TextureData t = blank("road", def.width, def.height);
    const int lanes = std::max(def.lanes, 1);
    // The 0.4 cap leaves at least a fifth of the width between the kerbs, which keeps the division
    // for `inner` away from zero.
    const float kerb = std::clamp(def.kerbWidth, 0.0f, 0.4f);
    const float line = std::max(def.lineWidth, 0.0f);
    uint32_t state = def.seed * 747796405u + 2891336453u;
    for (int y = 0; y < t.height; ++y) {
        const float v = (y + 0.5f) / t.height;
        for (int x = 0; x < t.width; ++x) {
            const float u = (x + 0.5f) / t.width;
            state = state * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly and give -0.5 up to just under 0.5, scaled by
            // the grain.
            const float noise = (float(state >> 8) / float(1u << 24) - 0.5f) * def.grain;
            glm::vec4 c = def.asphalt + glm::vec4(noise, noise, noise, 0.0f);
            const float edge = std::min(u, 1.0f - u);  // distance to the nearer edge, in widths
            if (edge < kerb) {
                // Two kerb blocks per repeat, so that the pattern tiles along v.
                c = (int(v * 4.0f) % 2 == 0) ? def.kerbA : def.kerbB;
            } else if (edge < kerb + line * 1.5f && edge > kerb + line * 0.5f) {
                c = def.line;
            } else {
                const float inner = (u - kerb) / (1.0f - 2.0f * kerb);  // 0..1 over the driving lanes
                for (int k = 1; k < lanes; ++k) {
                    if (std::abs(inner - float(k) / lanes) < line * 0.5f && std::fmod(v, 1.0f) < def.dashFraction) c = def.line;
                }
            }
            put(t, x, y, c);
        }
    }
    return t;
}

TextureData makeStripeTexture(int size, int count, glm::vec4 a, glm::vec4 b, bool diagonal) {
    TextureData t = blank("stripes", size, size);
    const int n = std::max(count, 1);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const int along = diagonal ? (x + y) : x;
            // With size 64 and count 4 each band is 8 pixels wide: along = 8 gives 64 / 64 = 1,
            // the first pixel of `b`.
            put(t, x, y, ((along * 2 * n / t.width) % 2 == 0) ? a : b);
        }
    return t;
}

TextureData makeGradientTexture(int height, glm::vec4 top, glm::vec4 bottom) {
    TextureData t = blank("gradient", 1, height);
    for (int y = 0; y < t.height; ++y) put(t, 0, y, glm::mix(top, bottom, t.height > 1 ? float(y) / (t.height - 1) : 0.0f));
    t.wrap = TextureWrap::Clamp;
    return t;
}

}  // namespace eng
