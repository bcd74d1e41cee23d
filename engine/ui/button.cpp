/*
 * Runs a button's click and paints its states. A click passes through the sound, the data bindings
 * and then the listeners. Painting first settles one body colour and one face box from the usable,
 * pressed and hovered state; gloss, icon and label are then placed from that face, so they move
 * with it under a press.
 */
#include "engine/ui/button.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_sprites.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_theme.h"

namespace eng {

namespace {
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// Moves each channel the fraction f of its way to 1, so 0.5 with f 0.1 gives 0.55.
Color lighten(Color c, float f) { return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a}; }
}  // namespace

void Button::activate() {
    if (auto* u = ui()) u->playClickSound();
    invokeBindings(engine(), gameObject(), onClick, {}, "onClick");
    // Iterates a copy, since a listener may add or clear listeners and so invalidate the loop over
    // the member.
    const auto listeners = listeners_;
    for (const auto& fn : listeners) engine().guard(*this, "onClick", fn);
}

void Button::draw(UiPainter& painter, const WidgetFrame& frame) {
    const UiTheme& theme = painter.theme();
    const bool live = usable();
    Color body = live ? theme.color(style) : theme.color("disabled");
    if (live && frame.pressed) body = shade(body, 0.9f);
    else if (live && frame.hovered) body = lighten(body, 0.1f);
    const Color ink = live ? painter.resolve(textColor) : theme.color("disabledText");

    const UiBox& box = frame.box;
    const float radius = theme.buttonRadius * frame.scale;
    const float lip = std::min(theme.buttonLip * frame.scale, box.height() * 0.2f);
    const bool down = live && frame.pressed;
    Color shadow = theme.color("shadow");
    shadow.a *= body.a;
    painter.softShadow(box, radius, theme.shadowSize * frame.scale * (down ? 0.5f : 0.8f),
                       vec2(0.0f, theme.shadowOffset * frame.scale * (down ? 0.4f : 1.0f)), shadow);
    // The darker lip under the body reads as depth; a press pushes the body down into it.
    painter.rect(box, shade(body, 0.7f), radius);
    // The face keeps its height when pressed: with a lip of 8 it spans top to bottom - 8 at rest,
    // and top + 6 to bottom - 2 when down.
    UiBox face = box;
    face.max.y -= down ? lip * 0.25f : lip;
    if (down) face.min.y += lip * 0.75f;
    painter.rect(face, body, radius);
    const float inset = std::max(2.0f, 3.0f * frame.scale);
    UiBox gloss{face.min + vec2(inset), {face.max.x - inset, face.min.y + face.height() * 0.48f}};
    painter.rect(gloss, {1, 1, 1, 0.16f * body.a}, radius - inset, true);

    TextStyle s;
    s.size = fontSize * frame.scale;
    s.color = ink;
    s.shadow = true;
    s.shadowColor = {0, 0, 0, 0.28f * ink.a};
    UiBox labelBox = face;
    if (icon != SpriteKind::None) {
        if (label.empty()) {
            const UiBox sq = centredSquare(face);
            const vec2 pad = sq.size() * 0.22f;
            drawSprite(painter, icon, {sq.min + pad, sq.max - pad}, ink, 0.0f, 0.0f);
            return;
        }
        const float side = face.height() * 0.56f;
        const float gap = face.height() * 0.22f;
        const float textW = painter.measureText(label, s.size, true).x;
        // Icon, gap and text are centred as one group: 28 + 11 + 100 wide starts 69.5 left of the
        // centre.
        const float x0 = face.center().x - (side + gap + textW) * 0.5f;
        const vec2 at(x0, face.center().y - side * 0.5f);
        drawSprite(painter, icon, {at, at + vec2(side)}, ink, 0.0f, 0.0f);
        labelBox.min.x = x0 + side + gap;
        s.align = HAlign::Left;
    }
    painter.text(labelBox, label, s);
}

}  // namespace eng
