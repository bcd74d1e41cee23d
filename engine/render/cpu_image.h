// An image kept on the CPU and read pixel by pixel (height maps, placement maps): no GPU, so
// headless runs read it too. Loaded once by whoever needs it; a plain value, copyable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/image_io.h"
#include "engine/render/texture_data.h"

namespace eng {

class CpuImage {
public:
    // Pixels per side, at most (as for textures): a larger file is refused rather than read into memory.
    static constexpr int kMaxSide = kMaxImageSide;

    // Reads `path` (PNG, JPEG, TGA, BMP) as RGBA. A missing, unreadable or oversized file throws
    // ContentError naming the file and what is wrong with it.
    static CpuImage load(const std::string& path, TextureWrap wrap = TextureWrap::Repeat);
    // From rows top to bottom of width * height * 4 bytes; a wrong size throws ContentError.
    static CpuImage fromRgba(int width, int height, std::vector<uint8_t> rgba, TextureWrap wrap = TextureWrap::Repeat);

    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels
    TextureWrap wrap() const { return wrap_; }

    // The pixel at column `x` and row `y`, rows counted from the bottom edge, channels 0 to 1.
    // Coordinates past the edge repeat or clamp as `wrap()` says, so every call reads a pixel.
    vec4 pixel(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;  // rows top to bottom, as files store them
    TextureWrap wrap_ = TextureWrap::Repeat;
};

}  // namespace eng
