// A texture image on the CPU (8-bit RGBA, first row at the top) with its sampling settings.
// Built by procedural_texture.h or image_io.h; a Renderer uploads it and the caller keeps it or not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class TextureWrap { Repeat, Clamp };

struct TextureData {
    std::string name;             // names the texture in error lines only
    int width = 0;                // pixels
    int height = 0;               // pixels
    std::vector<uint8_t> rgba;    // width * height * 4 bytes, rows top to bottom
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;          // trilinear filtering; false samples the top level only
    bool nearest = false;         // unfiltered pixels (pixel art, lookup tables)

    bool valid() const {
        return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
    }
};

}  // namespace eng
