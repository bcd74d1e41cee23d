// The root of a UI tree: everything below it is laid out on the whole screen and drawn by the
// UiSystem, canvases in sort order, each tree in hierarchy order (later objects on top).
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

class Canvas : public Component {
public:
    vec2 referenceResolution{1280.0f, 720.0f};  // pixels the layout was designed for
    float matchHeight = 0.5f;  // 0 scales with the screen's width, 1 with its height, between: blended
    int sortOrder = 0;         // higher draws later, over lower ones; ties keep hierarchy order

    // Screen pixels per reference pixel on a screen of `screen` pixels.
    float scaleFactor(vec2 screen) const;

    static void reflect(Reflect<Canvas>& r) {
        r.field("referenceResolution", &Canvas::referenceResolution)
            .field("matchHeight", &Canvas::matchHeight)
            .field("sortOrder", &Canvas::sortOrder);
    }
};

}  // namespace eng
