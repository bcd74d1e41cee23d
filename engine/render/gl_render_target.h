// One framebuffer object of the GL renderer: an offscreen colour target (plain, for tests and
// captures; or multisampled, resolved at the end of the frame) or the sun's shadow map.
#pragma once

#include "engine/render/gl_api.h"
#include <glm/glm.hpp>

#include <utility>

namespace eng {

class GlRenderTarget {
public:
    enum class Kind { Color, ColorMultisample, ShadowDepth };

    GlRenderTarget() = default;
    ~GlRenderTarget() { release(); }
    GlRenderTarget(GlRenderTarget&& other) noexcept { *this = std::move(other); }
    GlRenderTarget& operator=(GlRenderTarget&& other) noexcept;
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // False when the driver rejects the combination (the target is then released).
    bool create(Kind kind, glm::ivec2 size, int samples = 0);
    void release();

    bool matches(Kind kind, glm::ivec2 size, int samples = 0) const {
        return fbo_ && kind_ == kind && size_ == size && samples_ == samples;
    }
    GLuint fbo() const { return fbo_; }
    GLuint depthTexture() const { return depthTexture_; }  // the shadow map
    glm::ivec2 size() const { return size_; }               // pixels

private:
    GLuint fbo_ = 0;
    GLuint colorTexture_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint depthBuffer_ = 0;
    GLuint depthTexture_ = 0;
    Kind kind_ = Kind::Color;
    glm::ivec2 size_{0};
    int samples_ = 0;
};

}  // namespace eng
