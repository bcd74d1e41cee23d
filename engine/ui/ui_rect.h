// The rectangle of a UI object: anchors in its parent's box, pivot, position and size in reference
// pixels, and the opacity of its subtree. Lives on every object under a Canvas that needs a place
// of its own; an object without one fills its parent.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_layout.h"

namespace eng {

class UiRect : public Component {
public:
    vec2 anchorMin{0.5f};  // 0..1 of the parent box, from its top left
    vec2 anchorMax{0.5f};
    vec2 pivot{0.5f};      // 0..1 of the own box
    vec2 position{0.0f};   // reference pixels from the anchored point to the pivot
    vec2 size{100.0f};     // reference pixels added to the anchors' span
    float alpha = 1.0f;    // 0..1, multiplies what this object and its children draw

    UiPlacement placement() const { return {anchorMin, anchorMax, pivot, position, size}; }
    void setPlacement(const UiPlacement& p);
    // Anchors spanning the whole parent, `margin` reference pixels in from each edge.
    void stretch(float margin = 0.0f);

    // The screen box from the parent chain (see screenPlacement); nothing outside a canvas.
    std::optional<UiBox> screenRect(vec2 screen) const;

    static void reflect(Reflect<UiRect>& r) {
        r.field("anchorMin", &UiRect::anchorMin)
            .field("anchorMax", &UiRect::anchorMax)
            .field("pivot", &UiRect::pivot)
            .field("position", &UiRect::position)
            .field("size", &UiRect::size)
            .field("alpha", &UiRect::alpha);
    }
};

}  // namespace eng
