/*
 * Decodes image files into four-channel byte arrays and encodes such arrays as PNG, with both stb
 * libraries compiled into this unit. The two readers ask stb for the dimensions before decoding,
 * copy the pixels into a vector and then free stb's buffer. They differ in how they fail: one logs
 * and substitutes a checker texture, the other fills a string and returns a texture without
 * pixels.
 */
#include "engine/render/image_io.h"

#include "engine/render/procedural_texture.h"

// Static linkage keeps these copies of stb private, whatever other modules compile of it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstring>

namespace eng {

TextureData loadImageFile(const std::string& path, Log& log) {
    int w = 0, h = 0, channels = 0;
    // The header is read first, so that a picture too large for a texture is refused before its pixels.
    const bool tooLarge = stbi_info(path.c_str(), &w, &h, &channels) && (w > kMaxImageSide || h > kMaxImageSide);
    // The final 4 makes stb deliver four channels whatever the file holds, which the size of the
    // copy below relies on. If the header cannot be read, tooLarge is false and the load runs, so
    // that its failure supplies the reason.
    stbi_uc* pixels = tooLarge ? nullptr : stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        const std::string why = tooLarge ? std::to_string(w) + "x" + std::to_string(h) + " pixels is larger than " +
                                               std::to_string(kMaxImageSide) + " on a side"
                                         : std::string(stbi_failure_reason());
        log.error("cannot read image " + path + ": " + why + "; using a checker texture");
        TextureData fallback = makeCheckerTexture();
        // The substitute keeps the requested path as its name.
        fallback.name = path;
        return fallback;
    }
    TextureData t;
    t.name = path;
    t.width = w;
    t.height = h;
    t.rgba.assign(pixels, pixels + size_t(w) * h * 4);
    stbi_image_free(pixels);
    return t;
}

TextureData readImageFile(const std::string& path, int maxSide, std::string& error) {
    error.clear();
    TextureData t;
    t.name = path;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels)) {
        error = stbi_failure_reason();
        return t;
    }
    if (w > maxSide || h > maxSide) {
        error = std::to_string(w) + "x" + std::to_string(h) + " pixels is larger than " + std::to_string(maxSide) + " per side";
        return t;
    }
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason();
        return t;
    }
    t.width = w;
    t.height = h;
    t.rgba.assign(pixels, pixels + size_t(w) * h * 4);
    stbi_image_free(pixels);
    return t;
}

bool writePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba, bool bottomUp, Log& log) {
    // The signs are tested first, because a negative side converted to size_t would become huge. A
    // 2x2 image needs 16 bytes; a longer span passes and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) {
        log.error("cannot write " + path + ": the image is empty or smaller than " + std::to_string(width) + "x" +
                  std::to_string(height));
        return false;
    }
    // The flip is a setting inside stb that outlasts the call, so it is put back to 0 before the
    // result is even looked at.
    stbi_flip_vertically_on_write(bottomUp ? 1 : 0);
    const int ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        log.error("cannot write " + path + ": the file could not be created");
        return false;
    }
    return true;
}

}  // namespace eng
