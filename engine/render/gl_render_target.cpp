/*
 * Makes, moves and deletes the GL objects behind an offscreen target or shadow map. create() first
 * releases what the target holds, builds the attachments its kind needs and keeps them only if the
 * driver calls the framebuffer complete. A name of 0 stands for an absent object, which lets
 * release() serve half-built, moved-from and empty targets alike. create() and release() need a
 * current GL context, and create() leaves framebuffer 0 bound.
 */
#include "engine/render/gl_render_target.h"

#include <algorithm>

namespace eng {

// The objects held here are deleted before the new names arrive, or they would leak. Each name is
// exchanged for 0, so one owner is left to delete it. The source keeps its size and kind, but with
// fbo_ at 0 its matches() is false.
GlRenderTarget& GlRenderTarget::operator=(GlRenderTarget&& other) noexcept {
    if (this != &other) {
        release();
        fbo_ = std::exchange(other.fbo_, 0);
        colorTexture_ = std::exchange(other.colorTexture_, 0);
        colorBuffer_ = std::exchange(other.colorBuffer_, 0);
        depthBuffer_ = std::exchange(other.depthBuffer_, 0);
        depthTexture_ = std::exchange(other.depthTexture_, 0);
        kind_ = other.kind_;
        size_ = other.size_;
        samples_ = other.samples_;
    }
    return *this;
}

bool GlRenderTarget::create(Kind kind, glm::ivec2 size, int samples) {
    release();
    size = glm::max(size, glm::ivec2(1));
    kind_ = kind;
    size_ = size;
    // The requested count is stored, not the clamped one. If 8 is asked for and the driver allows
    // 4, the buffers get 4 samples while matches(..., 8) still holds, so the target is not rebuilt
    // every frame.
    samples_ = samples;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    switch (kind) {
        case Kind::Color:
            glGenTextures(1, &colorTexture_);
            glBindTexture(GL_TEXTURE_2D, colorTexture_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
            glGenRenderbuffers(1, &depthBuffer_);
            glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
            break;
        case Kind::ColorMultisample: {
            GLint maxSamples = 0;
            glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
            // Colour and depth storage share this one count, since a framebuffer with differing
            // sample counts is incomplete.
            const int n = std::clamp(samples, 1, std::max(maxSamples, 1));
            glGenRenderbuffers(1, &colorBuffer_);
            glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
            glGenRenderbuffers(1, &depthBuffer_);
            glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH24_STENCIL8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
            break;
        }
        case Kind::ShadowDepth: {
            glGenTextures(1, &depthTexture_);
            glBindTexture(GL_TEXTURE_2D, depthTexture_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.x, size.y, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
            // Linear filtering of a comparison sampler gives a 2x2 filtered lookup for free.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // With comparison on, a lookup returns the result of "reference depth <= stored depth"
            // instead of the depth itself.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
            gl::drawNoColour();
            glReadBuffer(GL_NONE);
            break;
        }
    }
    // The check reads the bound framebuffer, so it has to come before the unbind.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) release();
    return complete;
}

// Can be called repeatedly: zeroed names make a second call do nothing.
void GlRenderTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    if (depthTexture_) glDeleteTextures(1, &depthTexture_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    fbo_ = colorTexture_ = depthTexture_ = colorBuffer_ = depthBuffer_ = 0;
    size_ = glm::ivec2(0);
}

}  // namespace eng
