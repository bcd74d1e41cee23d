// A label: text in the UI's DejaVu font at any size, aligned in its box, optionally wrapped,
// shrunk to fit, or given a drop shadow for readability over the sky.
#pragma once

#include <string>

#include "engine/core/reflect.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_enums.h"
#include "engine/ui/widget.h"

namespace eng {

class Text : public Widget {
public:
    std::string text;
    float fontSize = 32.0f;                       // reference pixels, the height of a line
    UiColor color = UiColor::theme("text");
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool bold = true;
    bool wrap = false;    // breaks lines at the box's width
    bool fit = false;     // shrinks the size until the text fits the box
    bool shadow = false;  // a soft drop shadow in the theme's "textShadow"
    bool raycastTarget = false;  // whether it shields what lies under it from the pointer

    void setText(std::string t) { text = std::move(t); }
    void SetText(std::string t) { setText(std::move(t)); }

    void draw(UiPainter& painter, const WidgetFrame& frame) override;
    bool catchesPointer() const override { return raycastTarget; }
    void setColorAlpha(float a) override { color.alpha = a; }

    static void reflect(Reflect<Text>& r) {
        r.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("color", &Text::color)
            .field("align", &Text::align)
            .field("valign", &Text::valign)
            .field("bold", &Text::bold)
            .field("wrap", &Text::wrap)
            .field("fit", &Text::fit)
            .field("shadow", &Text::shadow)
            .field("raycastTarget", &Text::raycastTarget)
            .method("SetText", &Text::SetText);
    }
};

// The size (pixels) at which `measured` (the text's size at `size` pixels) fits within `box`;
// never above `size`, never below 4 pixels.
float fittedTextSize(float size, vec2 measured, vec2 box);

}  // namespace eng
