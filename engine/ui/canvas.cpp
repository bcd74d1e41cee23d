/*
 * Forwards to the shared layout function with this canvas's own settings.
 */
#include "engine/ui/canvas.h"

#include "engine/ui/ui_layout.h"

namespace eng {

float Canvas::scaleFactor(vec2 screen) const { return canvasScaleFactor(screen, referenceResolution, matchHeight); }

}  // namespace eng
