// Sets the target frame rate when created: 300 frames per second on a phone or tablet, so the
// frame rate is never capped below what the display offers; on a desktop it leaves vsync in charge.
#pragma once

#include "engine/core/component.h"

namespace game {

inline constexpr int kPhoneTargetFrameRate = 300;

class FPS60 : public eng::Component {
public:
    void Awake() override;
    static void reflect(eng::Reflect<FPS60>&) {}
};

}  // namespace game
