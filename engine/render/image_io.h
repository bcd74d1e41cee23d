// Image files: reading textures (PNG, JPEG, TGA, BMP through stb_image) and writing PNG
// screenshots (stb_image_write). Free functions with no GPU state.
#pragma once

#include "engine/core/log.h"
#include "engine/render/texture_data.h"

#include <cstdint>
#include <span>
#include <string>

namespace eng {

inline constexpr int kMaxImageSide = 8192;  // pixels; a texture file larger on a side is refused unread

// The image as RGBA; a file that cannot be read, or larger than kMaxImageSide on a side, gives one
// error line and a checker texture.
TextureData loadImageFile(const std::string& path, Log& log);

// The image as RGBA, or an empty one with `error` saying why: the file is missing or corrupt, or a
// side is larger than `maxSide` pixels (checked from the header, before the pixels are decoded).
TextureData readImageFile(const std::string& path, int maxSide, std::string& error);

// Writes `rgba` (width * height * 4 bytes); `bottomUp` flips rows as GL reads them.
// Returns false, after one error line, when the file cannot be written.
bool writePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba, bool bottomUp, Log& log);

}  // namespace eng
