/*
 * Holds decoded pixels in memory and reads them by wrapped coordinates. Both ways of making an
 * image end in fromRgba, whose size check is what lets pixel() index the bytes without a bounds
 * test.
 */
#include "engine/render/cpu_image.h"

#include "engine/core/content_error.h"
#include "engine/render/image_io.h"

namespace eng {

namespace {
int wrapped(int i, int n, TextureWrap wrap) {
    if (wrap == TextureWrap::Clamp) return i < 0 ? 0 : (i >= n ? n - 1 : i);
    // The remainder keeps the sign of i, so negatives are shifted up: with n = 4, i = -1 gives m =
    // -1, then 3.
    const int m = i % n;
    return m < 0 ? m + n : m;
}
}  // namespace

CpuImage CpuImage::load(const std::string& path, TextureWrap wrap) {
    std::string error;
    TextureData t = readImageFile(path, kMaxSide, error);
    if (!error.empty()) throw ContentError("cannot read image " + path + ": " + error);
    return fromRgba(t.width, t.height, std::move(t.rgba), wrap);
}

CpuImage CpuImage::fromRgba(int width, int height, std::vector<uint8_t> rgba, TextureWrap wrap) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        rgba.size() != size_t(width) * size_t(height) * 4)
        throw ContentError("an image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels with " +
                           std::to_string(rgba.size()) + " bytes is not a readable image");
    CpuImage img;
    img.width_ = width;
    img.height_ = height;
    img.rgba_ = std::move(rgba);
    img.wrap_ = wrap;
    return img;
}

vec4 CpuImage::pixel(int x, int y) const {
    const int col = wrapped(x, width_, wrap_);
    // Stored rows start at the top while y counts from the bottom: at height 4, y = 0 reads stored
    // row 3.
    const int rowFromTop = height_ - 1 - wrapped(y, height_, wrap_);
    const uint8_t* p = &rgba_[(size_t(rowFromTop) * width_ + col) * 4];
    return vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

}  // namespace eng
