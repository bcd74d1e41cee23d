// The look of a scene: sun, ambient light, fog and sky. One per scene; without one the
// renderer's defaults (a clear day above the clouds) apply.
#pragma once

#include "engine/core/component.h"

namespace eng {

class RenderSettings : public Component {
public:
    vec3 sunDirection{0.45f, 0.75f, 0.35f};  // towards the sun
    Color sunColor{1.0f, 0.95f, 0.85f, 1.0f};
    Color ambientSky{0.50f, 0.62f, 0.85f, 1.0f};
    Color ambientGround{0.55f, 0.50f, 0.48f, 1.0f};
    Color fogColor{0.78f, 0.87f, 0.97f, 1.0f};
    float fogStart = 120.0f;  // metres
    float fogEnd = 900.0f;    // metres
    Color skyTop{0.08f, 0.28f, 0.72f, 1.0f};
    Color skyHorizon{0.70f, 0.84f, 0.98f, 1.0f};
    Color skyBottom{0.95f, 0.96f, 0.99f, 1.0f};
    float shadowRadius = 40.0f;  // metres around the shadow focus (the main camera's target)

    static void reflect(Reflect<RenderSettings>& r) {
        r.field("sunDirection", &RenderSettings::sunDirection)
            .field("sunColor", &RenderSettings::sunColor)
            .field("ambientSky", &RenderSettings::ambientSky)
            .field("ambientGround", &RenderSettings::ambientGround)
            .field("fogColor", &RenderSettings::fogColor)
            .field("fogStart", &RenderSettings::fogStart)
            .field("fogEnd", &RenderSettings::fogEnd)
            .field("skyTop", &RenderSettings::skyTop)
            .field("skyHorizon", &RenderSettings::skyHorizon)
            .field("skyBottom", &RenderSettings::skyBottom)
            .field("shadowRadius", &RenderSettings::shadowRadius);
    }
};

}  // namespace eng
