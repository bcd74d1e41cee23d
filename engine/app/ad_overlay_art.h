// The procedural pictures of the house ads, drawn with UiPainter: the game's car in silhouette,
// the moving "video" backdrop, the small "AD" tag and the round close button. Free functions used
// by AdOverlay; they hold no state, so the same time gives the same picture.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/ui_layout.h"

namespace eng {

class UiPainter;

struct AdCarLook {
    Color body{1.0f, 0.36f, 0.25f, 1.0f};
    Color stripe{1.0f, 0.82f, 0.25f, 1.0f};
    Color glass{0.62f, 0.85f, 1.0f, 1.0f};
    Color tyre{0.09f, 0.10f, 0.16f, 1.0f};
    Color hub{0.85f, 0.88f, 0.95f, 1.0f};
};

// `a` blended towards `b` by `t` (0..1), alpha included.
Color mixColor(Color a, Color b, float t);

// A low sports car facing right, fitted in `box` (best about 2.5 times as wide as high), wheels
// turned by `wheelTurn` radians.
void drawAdCar(UiPainter& p, const UiBox& box, const AdCarLook& look, float wheelTurn);
// The video's picture: a dusk sky with drifting stripes, a road rushing by and the car driving
// on it, `t` seconds into the video, at `s` screen pixels per reference pixel.
void drawAdBackdrop(UiPainter& p, const UiBox& box, float t, float s);
// A pill holding `label` (e.g. "AD") with its top left at `at`, `height` pixels high; its box.
UiBox drawAdTag(UiPainter& p, vec2 at, float height, std::string_view label, Color fill, Color ink);
// The round "×" button filling `box`.
void drawAdClose(UiPainter& p, const UiBox& box, float s);

}  // namespace eng
