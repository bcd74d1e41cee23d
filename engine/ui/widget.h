// The base of the UI components that draw: the UiSystem lays out their object under a Canvas and
// calls draw with the box it got, from back to front in hierarchy order.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_layout.h"

namespace eng {

class UiPainter;

// What a widget is drawn with this frame.
struct WidgetFrame {
    UiBox box;              // screen pixels
    float scale = 1.0f;     // screen pixels per reference pixel (fonts, radii, strokes)
    bool hovered = false;   // the pointer is over it
    bool pressed = false;   // a press that began on it is held
    bool focused = false;   // keyboard navigation rests on it
};

class Widget : public Component {
public:
    virtual void draw(UiPainter& painter, const WidgetFrame& frame) = 0;
    // Whether a pointer press over the widget stops there (so a panel shields what lies under it).
    virtual bool catchesPointer() const { return false; }
    // The animated alpha multiplier of the widget's own colour (clip property "colorAlpha").
    virtual void setColorAlpha(float) {}
};

}  // namespace eng
