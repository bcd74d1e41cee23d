// The procedural pictures of Image and Button: shapes that fill their box (rect, rounded rect) and
// glyphs drawn in the centred square of the box (circle, ring, star, pause, home, coin, ...), all
// in one colour. Free functions over UiPainter.
#pragma once

#include "engine/ui/ui_enums.h"
#include "engine/ui/ui_layout.h"

namespace eng {

class UiPainter;
struct Color;

// True for the kinds that stretch to fill the box; the others keep their proportions.
bool spriteFillsBox(SpriteKind kind);
// The largest square centred in `box`.
UiBox centredSquare(const UiBox& box);

// Draws `kind` in `box`. `radius`: corner rounding of a rounded rect (screen pixels); `thickness`:
// stroke width of a ring (screen pixels; 0 picks one from the size).
void drawSprite(UiPainter& painter, SpriteKind kind, const UiBox& box, Color color, float radius, float thickness);

// The angles (radians, clockwise on screen from +x) a radial fill of `amount` (0..1) sweeps, from
// twelve o'clock; counter-clockwise when `clockwise` is false.
struct ArcSpan {
    float from = 0.0f;
    float to = 0.0f;
};
ArcSpan radialFillSpan(float amount, bool clockwise);
// The part of `box` a bar fill of `amount` (0..1) covers: from the left for horizontal, from the
// bottom for vertical (from the right or top when `reversed`).
UiBox barFillBox(const UiBox& box, FillMethod method, float amount, bool reversed);

}  // namespace eng
