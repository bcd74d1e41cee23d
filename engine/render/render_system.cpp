#include "engine/render/render_system.h"

#include "engine/core/engine.h"
#include "engine/render/window.h"

namespace eng {

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<Renderer> renderer, Window* window)
    : engine_(engine), renderer_(std::move(renderer)), window_(window) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::setQualityLevel(int level) {
    if (level < 0 || level > 2) return;
    renderer_->setQuality(static_cast<Quality>(level));
}

int RenderSystem::qualityLevel() const { return static_cast<int>(renderer_->quality()); }

void RenderSystem::render() {
    if (!window_) return;
    frame_.viewportSize = window_->drawableSize();
    renderer_->beginFrame(frame_);
    renderer_->endFrame();
}

void RenderSystem::present() {
    if (!window_) return;
    if (!screenshotPath_.empty()) {
        if (renderer_->writeScreenshot(screenshotPath_)) engine_.log().info("screenshot written to " + screenshotPath_);
        screenshotPath_.clear();
    }
    window_->present();
}

}  // namespace eng
