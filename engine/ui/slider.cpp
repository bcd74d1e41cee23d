/*
 * Turns pointer positions and arrow keys into a value, and that value back into a picture. Pointer
 * and key input both end in setValue, which clamps, compares with the stored value and calls the
 * handlers on a difference. Dragging and drawing share knobTravel, so the knob is drawn where the
 * pointer put it.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_theme.h"

namespace eng {

float sliderClamp(float v, float min, float max, bool whole) {
    const float lo = std::min(min, max), hi = std::max(min, max);
    // An infinite top gives the finite bottom, and an infinite bottom gives 0, so the result stays
    // finite.
    if (!std::isfinite(lo) || !std::isfinite(hi)) return std::isfinite(lo) ? lo : 0.0f;
    if (std::isnan(v)) return lo;
    // A range of 0.2 to 0.4 shows why the clamp is repeated: 0.3 rounds to 0, then returns to 0.2.
    float out = glm::clamp(v, lo, hi);
    // Rounding may step outside a range with no whole number inside; the range wins.
    if (whole) out = glm::clamp(std::round(out), lo, hi);
    return out;
}

float sliderFraction(float v, float min, float max) {
    const float lo = std::min(min, max), hi = std::max(min, max);
    // An empty range would divide by zero below.
    if (!(hi > lo)) return 0.0f;
    return glm::clamp((v - lo) / (hi - lo), 0.0f, 1.0f);
}

float sliderValueAt(float x, float left, float right, float min, float max, bool whole) {
    // With travel from 20 to 120, x = 70 gives 0.5, which is 5 on a range of 0 to 10. A span with
    // no width gives the bottom.
    const float t = right > left ? glm::clamp((x - left) / (right - left), 0.0f, 1.0f) : 0.0f;
    const float lo = std::min(min, max), hi = std::max(min, max);
    return sliderClamp(lo + (hi - lo) * t, min, max, whole);
}

float sliderStep(float min, float max, bool whole) { return whole ? 1.0f : std::abs(max - min) * 0.1f; }

void Slider::Awake() {
    // Reflection writes value_ directly, so a loaded value is clamped here, without running the
    // handlers.
    value_ = sliderClamp(value_, min_, max_, whole_);
}

void Slider::setValue(float v) {
    const float next = sliderClamp(v, min_, max_, whole_);
    // The comparison uses the clamped value, so dragging on past an end stays silent.
    if (next == value_) return;
    value_ = next;
    changed();
}

void Slider::setRange(float min, float max) {
    // Both ends are stored before the value is clamped, so the handlers run at most once and see
    // the complete new range.
    min_ = min;
    max_ = max;
    setValue(value_);
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    setValue(value_);
}

void Slider::changed() {
    const float v = value_;
    invokeBindings(engine(), gameObject(), onValueChanged, v, "onValueChanged");
    // Copies of the value and the list let a listener set the slider or change its listeners
    // without disturbing this loop.
    const auto listeners = listeners_;
    for (const auto& fn : listeners) engine().guard(*this, "onValueChanged", [&] { fn(v); });
}

void Slider::activate() {
    if (auto* u = ui()) u->setFocus(this);
}

void Slider::knobTravel(const UiBox& box, bool knob, float& left, float& right) {
    // The knob's radius is kept free at each end: a 200 by 40 box starting at 0 gives travel from
    // 20 to 180.
    const float r = knob ? box.height() * 0.5f : 0.0f;
    left = box.min.x + r;
    right = box.max.x - r;
}

void Slider::pointerDrag(vec2 at, const UiBox& box) {
    float left = 0.0f, right = 0.0f;
    knobTravel(box, showKnob, left, right);
    setValue(sliderValueAt(at.x, left, right, min_, max_, whole_));
}

bool Slider::navigate(Key key) {
    if (key != Key::Left && key != Key::Right) return false;
    const float step = sliderStep(min_, max_, whole_) * (key == Key::Left ? -1.0f : 1.0f);
    setValue(value_ + (max_ >= min_ ? step : -step));
    // Left and Right count as used even when the value is already at its end.
    return true;
}

void Slider::draw(UiPainter& painter, const WidgetFrame& frame) {
    const UiTheme& theme = painter.theme();
    const UiBox& box = frame.box;
    // A progress bar keeps its fill colour even when it is not usable.
    const bool live = usable() || !showKnob;
    const Color fill = live ? painter.resolve(fillColor) : theme.color("disabled");
    const float t = normalizedValue();
    if (!showKnob) {
        const float r = box.height() * 0.5f;
        painter.rect(box, theme.color("track"), r);
        const float inset = std::max(2.0f, box.height() * 0.12f);
        UiBox inner{box.min + vec2(inset), box.max - vec2(inset)};
        UiBox bar = inner;
        // The bar is at least as wide as it is high, to keep its round ends: an inner box of 100
        // by 20 at 5% draws 20 wide, not 5. At 0 nothing is drawn.
        bar.max.x = inner.min.x + std::max(inner.height(), inner.width() * t);
        if (t > 0.0f) {
            painter.rect(bar, fill, inner.height() * 0.5f);
            painter.rect({bar.min + vec2(inset * 0.5f), {bar.max.x - inset * 0.5f, bar.center().y}}, {1, 1, 1, 0.2f}, inner.height() * 0.25f, true);
        }
        return;
    }
    float left = 0.0f, right = 0.0f;
    knobTravel(box, true, left, right);
    const float cy = box.center().y;
    const float th = box.height() * 0.38f;
    // The track extends half its thickness past the travel, so its round ends are centred on the
    // knob's end positions.
    const UiBox track{{left - th * 0.5f, cy - th * 0.5f}, {right + th * 0.5f, cy + th * 0.5f}};
    painter.rect(track, theme.color("track"), th * 0.5f);
    const float kx = left + (right - left) * t;
    painter.rect({track.min, {kx, track.max.y}}, fill, th * 0.5f);
    const float kr = box.height() * 0.5f * (frame.pressed ? 0.92f : 1.0f);
    Color shadow = theme.color("shadow");
    painter.softShadow({{kx - kr, cy - kr}, {kx + kr, cy + kr}}, kr, theme.shadowSize * frame.scale * 0.5f,
                       vec2(0.0f, theme.shadowOffset * frame.scale * 0.5f), shadow);
    painter.circle({kx, cy}, kr, live ? theme.color("knob") : theme.color("disabledText"));
    painter.circle({kx, cy}, kr * 0.42f, fill);
}

}  // namespace eng
