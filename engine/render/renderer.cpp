/*
 * Helpers shared by the renderers, joining image file input and output to the virtual
 * createTexture and readPixels.
 */
#include "engine/render/renderer.h"

#include "engine/render/image_io.h"

namespace eng {

TextureHandle Renderer::loadTexture(const std::string& path) { return createTexture(loadImageFile(path, log_)); }

bool Renderer::writeScreenshot(const std::string& path, RenderTargetHandle target) {
    PixelImage image;
    // Without pixels it stops here, before writePng could touch the file.
    if (!readPixels(target, image)) {
        log_.error("cannot write screenshot " + path + ": this renderer has no pixels to read");
        return false;
    }
    return writePng(path, image.width, image.height, image.rgba, true, log_);
}

}  // namespace eng
