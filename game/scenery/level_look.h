// A level's own light: time of day, sky, fog, sun or moon. Sits in a level's content template and,
// on its first frame, writes its values into the scene's RenderSettings, so that the one level
// scene takes on the look of whichever level it was built for. A scene without RenderSettings gets
// one on this object. The shadow radius stays the scene's: it follows the camera, not the hour.
#pragma once

#include "engine/core/component.h"

namespace eng {
class RenderSettings;
}

namespace game {

class LevelLook : public eng::Component {
public:
    eng::vec3 sunDirection{0.45f, 0.75f, 0.35f};  // towards the sun (or the moon), unit length
    eng::Color sunColor{1.0f, 0.95f, 0.85f, 1.0f};
    eng::Color ambientSky{0.50f, 0.62f, 0.85f, 1.0f};
    eng::Color ambientGround{0.55f, 0.50f, 0.48f, 1.0f};
    eng::Color fogColor{0.78f, 0.87f, 0.97f, 1.0f};
    float fogStart = 120.0f;  // metres
    float fogEnd = 900.0f;    // metres
    eng::Color skyTop{0.08f, 0.28f, 0.72f, 1.0f};
    eng::Color skyHorizon{0.70f, 0.84f, 0.98f, 1.0f};
    eng::Color skyBottom{0.95f, 0.96f, 0.99f, 1.0f};

    void Start() override;
    // Writes this look into `settings`, leaving its shadow radius.
    void applyTo(eng::RenderSettings& settings) const;

    static void reflect(eng::Reflect<LevelLook>& r) {
        r.field("sunDirection", &LevelLook::sunDirection)
            .field("sunColor", &LevelLook::sunColor)
            .field("ambientSky", &LevelLook::ambientSky)
            .field("ambientGround", &LevelLook::ambientGround)
            .field("fogColor", &LevelLook::fogColor)
            .field("fogStart", &LevelLook::fogStart)
            .field("fogEnd", &LevelLook::fogEnd)
            .field("skyTop", &LevelLook::skyTop)
            .field("skyHorizon", &LevelLook::skyHorizon)
            .field("skyBottom", &LevelLook::skyBottom);
    }
};

}  // namespace game
