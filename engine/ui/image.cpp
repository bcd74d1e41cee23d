/*
 * Draws a sprite in up to two passes: a shadow of the whole shape, then the shape cut to the fill
 * amount. Full or unfilled pictures go straight to the sprite, bar fills clip it, and radial fills
 * replace it with an arc or a pie. Theme and reference sizes are multiplied by the frame's scale
 * first.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_sprites.h"
#include "engine/ui/ui_theme.h"

namespace eng {

// The finite test comes first because a clamp lets not-a-number through.
void Image::setFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? glm::clamp(amount, 0.0f, 1.0f) : 0.0f; }

void Image::draw(UiPainter& painter, const WidgetFrame& frame) {
    const UiTheme& theme = painter.theme();
    const Color c = painter.resolve(color);
    const float radius = (cornerRadius < 0.0f ? theme.panelRadius : cornerRadius) * frame.scale;
    const float stroke = thickness * frame.scale;
    const UiBox shapeBox = spriteFillsBox(sprite) ? frame.box : centredSquare(frame.box);
    if (shadow) {
        Color sc = theme.color("shadow");
        // The shadow fades along with the picture's own alpha.
        sc.a *= c.a;
        if (spriteFillsBox(sprite) || sprite == SpriteKind::Circle) {
            const float r = sprite == SpriteKind::Circle ? shapeBox.width() * 0.5f : (sprite == SpriteKind::RoundedRect ? radius : 0.0f);
            painter.softShadow(shapeBox, r, theme.shadowSize * frame.scale, vec2(0.0f, theme.shadowOffset * frame.scale), sc);
        } else {
            // A glyph's shadow keeps its outline: the glyph itself, dropped and dimmed.
            const vec2 drop(0.0f, std::max(1.0f, theme.shadowOffset * frame.scale * 0.6f));
            drawSprite(painter, sprite, {frame.box.min + drop, frame.box.max + drop}, sc, radius, stroke);
        }
    }
    // A full bar needs no clip, but a full radial fill still goes through the sweep code below.
    if (fillMethod == FillMethod::None || (fillAmount_ >= 1.0f && fillMethod != FillMethod::Radial)) {
        drawSprite(painter, sprite, frame.box, c, radius, stroke);
        return;
    }
    if (fillAmount_ <= 0.0f) return;
    if (fillMethod != FillMethod::Radial) {
        painter.pushClip(barFillBox(frame.box, fillMethod, fillAmount_, fillReversed));
        drawSprite(painter, sprite, frame.box, c, radius, stroke);
        painter.popClip();
        return;
    }
    const ArcSpan span = radialFillSpan(fillAmount_, fillClockwise);
    const vec2 centre = shapeBox.center();
    const float r = shapeBox.width() * 0.5f;
    if (sprite == SpriteKind::Ring) {
        // The arc's radius runs along the middle of the stroke: a box 100 wide with no set
        // thickness gives a stroke of 12 at radius 44, so the outer edge lands on 50.
        const float t = stroke > 0.0f ? stroke : shapeBox.width() * 0.12f;
        painter.arc(centre, r - t * 0.5f, t, span.from, span.to, c);
    } else if (sprite == SpriteKind::Circle) {
        painter.pie(centre, r, span.from, span.to, c);
    } else {
        // A sweep over a shape that is not round: the pie of the box's diagonal, cut to the box.
        painter.pushClip(frame.box);
        // Half the diagonal reaches the corners: a 30 by 40 box gets radius 25.
        painter.pie(frame.box.center(), glm::length(frame.box.size()) * 0.5f, span.from, span.to, c);
        painter.popClip();
    }
}

}  // namespace eng
