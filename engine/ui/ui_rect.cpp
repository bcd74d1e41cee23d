/*
 * Copies a placement into a rectangle's fields and asks the layout code for its box on screen.
 */
#include "engine/ui/ui_rect.h"

namespace eng {

void UiRect::setPlacement(const UiPlacement& p) {
    anchorMin = p.anchorMin;
    anchorMax = p.anchorMax;
    pivot = p.pivot;
    position = p.position;
    size = p.size;
}

void UiRect::stretch(float margin) {
    anchorMin = vec2(0.0f);
    anchorMax = vec2(1.0f);
    position = vec2(0.0f);
    // Size adds to the anchors' span, so a margin of 10 gives -20.
    size = vec2(-2.0f * margin);
}

std::optional<UiBox> UiRect::screenRect(vec2 screen) const {
    auto placed = screenPlacement(gameObject(), screen);
    if (!placed) return std::nullopt;
    return placed->box;
}

}  // namespace eng
