/*
 * Draws a label with its sizes scaled to the frame. Fitting measures once and scales by the
 * tighter side, with no repeated search.
 */
#include "engine/ui/text.h"

#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_theme.h"

namespace eng {

float fittedTextSize(float size, vec2 measured, vec2 box) {
    // Size 40 measured at 200 by 50 in a box of 100 by 50 gives a factor of 0.5, so 20.
    float f = 1.0f;
    if (measured.x > box.x && measured.x > 0.0f) f = std::min(f, box.x / measured.x);
    if (measured.y > box.y && measured.y > 0.0f) f = std::min(f, box.y / measured.y);
    return std::max(4.0f, size * f);
}

void Text::draw(UiPainter& painter, const WidgetFrame& frame) {
    if (text.empty()) return;
    TextStyle s;
    s.size = fontSize * frame.scale;
    s.bold = bold;
    s.color = painter.resolve(color);
    s.align = align;
    s.valign = valign;
    s.wrap = wrap;
    s.shadow = shadow;
    s.shadowColor = painter.theme().color("textShadow");
    // Fading the text fades its shadow too.
    s.shadowColor.a *= s.color.a;
    if (fit) s.size = fittedTextSize(s.size, painter.measureText(text, s.size, bold, wrap ? frame.box.width() : 0.0f), frame.box.size());
    painter.text(frame.box, text, s);
}

}  // namespace eng
