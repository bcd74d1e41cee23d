/*
 * Copies the level's sun, ambient, fog and sky values into the scene's RenderSettings, adding that
 * component to its own object first when the scene has none.
 */
#include "game/scenery/level_look.h"

#include "engine/core/engine.h"
#include "engine/render/render_settings.h"

namespace game {

void LevelLook::Start() {
    eng::RenderSettings* settings = scene().findObjectOfType<eng::RenderSettings>();
    if (!settings) settings = &gameObject().addComponent<eng::RenderSettings>();
    applyTo(*settings);
}

// Values are copied as they stand; sunDirection is not normalised here.
void LevelLook::applyTo(eng::RenderSettings& s) const {
    s.sunDirection = sunDirection;
    s.sunColor = sunColor;
    s.ambientSky = ambientSky;
    s.ambientGround = ambientGround;
    s.fogColor = fogColor;
    s.fogStart = fogStart;
    s.fogEnd = fogEnd;
    s.skyTop = skyTop;
    s.skyHorizon = skyHorizon;
    s.skyBottom = skyBottom;
}

}  // namespace game
