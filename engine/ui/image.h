// A picture of the UI: a procedural sprite (panel, circle, ring, star, icon glyphs) in one colour,
// with an optional soft shadow and a fill amount that cuts it as a bar or a clockwise sweep (a
// countdown ring).
#pragma once

#include "engine/core/reflect.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_enums.h"
#include "engine/ui/widget.h"

namespace eng {

class Image : public Widget {
public:
    SpriteKind sprite = SpriteKind::Rect;
    UiColor color = UiColor::rgba({});
    float cornerRadius = -1.0f;  // reference pixels of a rounded rect; below 0: the theme's panelRadius
    float thickness = 0.0f;      // reference pixels of a ring's stroke; 0: from its size
    FillMethod fillMethod = FillMethod::None;
    bool fillClockwise = true;   // radial fills sweep clockwise from twelve o'clock
    bool fillReversed = false;   // bar fills grow from the right (horizontal) or the top (vertical)
    bool shadow = false;         // a soft shadow in the theme's "shadow" below it
    bool raycastTarget = true;   // whether it shields what lies under it from the pointer

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; not a number gives 0.
    void setFillAmount(float amount);
    void SetFillAmount(float amount) { setFillAmount(amount); }

    void Awake() override { setFillAmount(fillAmount_); }
    void draw(UiPainter& painter, const WidgetFrame& frame) override;
    bool catchesPointer() const override { return raycastTarget; }
    void setColorAlpha(float a) override { color.alpha = a; }

    static void reflect(Reflect<Image>& r) {
        r.field("sprite", &Image::sprite)
            .field("color", &Image::color)
            .field("cornerRadius", &Image::cornerRadius)
            .field("thickness", &Image::thickness)
            .field("fillMethod", &Image::fillMethod)
            .field("fillAmount", &Image::fillAmount_)
            .field("fillClockwise", &Image::fillClockwise)
            .field("fillReversed", &Image::fillReversed)
            .field("shadow", &Image::shadow)
            .field("raycastTarget", &Image::raycastTarget)
            .method("SetFillAmount", &Image::SetFillAmount);
    }

private:
    float fillAmount_ = 1.0f;  // 0..1
};

}  // namespace eng
