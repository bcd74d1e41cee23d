/*
 * Computes where UI objects land on the screen. screenPlacement climbs to the top of the parent
 * chain, starts a root box at the first canvas met on the way back down, and passes box and scale
 * through placeChild at each further level.
 */
#include "engine/ui/ui_layout.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace eng {

// With a reference of 1000x500, a screen of 2000x500 and matchHeight 0.5, the logarithms are 1 and
// 0, and the factor is 2^0.5, about 1.41.
float canvasScaleFactor(vec2 screen, vec2 reference, float matchHeight) {
    // Written as a negated test so that NaN sizes also give 1.
    if (!(reference.x > 0.0f && reference.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f)) return 1.0f;
    const float t = std::isfinite(matchHeight) ? glm::clamp(matchHeight, 0.0f, 1.0f) : 0.5f;
    // Blending the logarithms keeps the factor symmetric: doubling both sides doubles it.
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::exp2(glm::mix(logW, logH, t));
}

// On one axis, with a parent of 0..200, both anchors 0.5, pivot 0, position 10, size 100 and scale
// 2: the pivot lands at 100 + 20 and the box is 120..320.
UiBox placeBox(const UiBox& parent, const UiPlacement& p, vec2 scale) {
    const vec2 psize = parent.size();
    const vec2 aMin = parent.min + psize * p.anchorMin;
    const vec2 aMax = parent.min + psize * p.anchorMax;
    const vec2 size = (aMax - aMin) + p.size * scale;
    const vec2 pivotAt = glm::mix(aMin, aMax, p.pivot) + p.position * scale;
    UiBox box;
    box.min = pivotAt - size * p.pivot;
    box.max = box.min + size;
    return box;
}

UiBox scaleAbout(const UiBox& box, vec2 pivot, vec2 factor) {
    const vec2 at = box.min + box.size() * pivot;
    return {at + (box.min - at) * factor, at + (box.max - at) * factor};
}

UiPlaced placeChild(const UiPlaced& parent, const GameObject& go) {
    const UiRect* rect = go.getComponent<UiRect>();
    if (!rect) return parent;
    const vec3 s = go.transform().localScale();
    const vec2 local(s.x, s.y);
    UiPlaced out;
    // Offsets use the parent's scale; the object's own scale acts afterwards about the pivot, so
    // it never moves the pivot.
    out.box = scaleAbout(placeBox(parent.box, rect->placement(), parent.scale), rect->pivot, local);
    out.scale = parent.scale * local;
    return out;
}

std::optional<UiPlaced> screenPlacement(const GameObject& go, vec2 screen) {
    // The outermost canvas is the root; a canvas inside another one is laid out as a child.
    std::optional<UiPlaced> fromParent;
    if (go.parent()) fromParent = screenPlacement(*go.parent(), screen);
    if (fromParent) return placeChild(*fromParent, go);
    const Canvas* canvas = go.getComponent<Canvas>();
    if (!canvas) return std::nullopt;
    UiPlaced root;
    root.box = {vec2(0.0f), screen};
    root.scale = vec2(canvas->scaleFactor(screen));
    return root;
}

}  // namespace eng
