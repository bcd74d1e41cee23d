/*
 * Sets the frame-rate target once, at creation, and leaves it untouched on other device kinds.
 */
#include "game/driving/fps60.h"

#include "engine/core/engine.h"
#include "engine/platform/app_services.h"

namespace game {

void FPS60::Awake() {
    auto& app = engine().get<eng::AppServices>();
    if (app.deviceKind() == eng::DeviceKind::Phone) app.setTargetFrameRate(kPhoneTargetFrameRate);
}

}  // namespace game
