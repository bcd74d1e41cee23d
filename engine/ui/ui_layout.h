// Screen rectangles of the UI and the pure rules that place them: the canvas scale factor, the
// anchored placement of a child in its parent, scaling about a pivot. Used by UiRect and UiSystem.
//
// Every UI coordinate runs from the top left of the screen, x to the right and y downwards, in
// screen pixels; "reference pixels" are pixels of the canvas's reference resolution, multiplied by
// the canvas scale factor to give screen pixels.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace eng {

class GameObject;

struct UiBox {
    vec2 min{0.0f};  // top left, screen pixels
    vec2 max{0.0f};  // bottom right, screen pixels

    vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    vec2 center() const { return (min + max) * 0.5f; }
    bool contains(vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    bool operator==(const UiBox&) const = default;
};

// Where a UiRect puts itself in its parent: the anchors are fractions of the parent box; the
// anchored point (the anchors' span blended by the pivot) moves by `position`; the box is the
// anchors' span grown by `size`. Anchors 0,0..1,1 with size -40,-40 leave a margin of 20 all round.
struct UiPlacement {
    vec2 anchorMin{0.5f};  // 0..1 of the parent box, from its top left
    vec2 anchorMax{0.5f};
    vec2 pivot{0.5f};      // 0..1 of the own box: the point `position` places and scaling keeps still
    vec2 position{0.0f};   // reference pixels from the anchored point to the pivot
    vec2 size{100.0f};     // reference pixels added to the anchors' span (the whole size when they meet)
};

// A placed box and the scale its contents draw at (screen pixels per reference pixel, per axis).
struct UiPlaced {
    UiBox box;
    vec2 scale{1.0f};
    float fontScale() const { return glm::min(scale.x, scale.y); }
};

// Scale factor of a canvas drawn on `screen` pixels: the width ratio and the height ratio to the
// reference resolution, blended geometrically by `matchHeight` (0 follows the width, 1 the height).
// A degenerate reference or screen gives 1.
float canvasScaleFactor(vec2 screen, vec2 reference, float matchHeight);

// The box of a child placed by `p` in `parent`; offsets are multiplied by `scale`.
UiBox placeBox(const UiBox& parent, const UiPlacement& p, vec2 scale);

// `box` scaled by `factor` about its point at `pivot` (0..1 of the box).
UiBox scaleAbout(const UiBox& box, vec2 pivot, vec2 factor);

// The child `go` of a laid-out parent: its UiRect's placement, then its transform's local scale
// about the pivot (which also scales what it draws and its children). Without a UiRect the
// object fills its parent.
UiPlaced placeChild(const UiPlaced& parent, const GameObject& go);

// The box of `go` on a screen of `screen` pixels, from the parent chain up to the outermost
// Canvas; nothing when no canvas holds it.
std::optional<UiPlaced> screenPlacement(const GameObject& go, vec2 screen);

}  // namespace eng
