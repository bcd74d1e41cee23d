/*
 * Keeps an on/off state and draws it as a pill at the box's right edge. A click plays a sound and
 * goes through setIsOn, which stores the state before it calls bindings and then listeners, so
 * handlers that read isOn() see the new one.
 */
#include "engine/ui/toggle.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_theme.h"

namespace eng {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    invokeBindings(engine(), gameObject(), onValueChanged, on ? 1 : 0, "onValueChanged");
    // A listener may add or clear listeners while this copy is walked.
    const auto listeners = listeners_;
    for (const auto& fn : listeners) engine().guard(*this, "onValueChanged", [&] { fn(on); });
}

void Toggle::activate() {
    // The sound belongs to the click; setIsOn called from code makes none.
    if (auto* u = ui()) u->playClickSound();
    setIsOn(!isOn_);
}

void Toggle::draw(UiPainter& painter, const WidgetFrame& frame) {
    const UiTheme& theme = painter.theme();
    const bool live = usable();
    const UiBox& box = frame.box;
    const float h = box.height();
    // A height of 40 gives a pill 72 wide, less if the box is narrower; the label gets what is
    // left of it.
    const float w = std::min(box.width(), h * 1.8f);
    const UiBox pill{{box.max.x - w, box.min.y}, box.max};
    if (!label.empty()) {
        TextStyle s;
        s.size = fontSize * frame.scale;
        s.color = live ? theme.color("text") : theme.color("disabledText");
        s.align = HAlign::Left;
        painter.text({box.min, {pill.min.x - h * 0.3f, box.max.y}}, label, s);
    }
    const Color track = !live ? theme.color("disabled") : isOn_ ? painter.resolve(onColor) : theme.color("track");
    painter.rect(pill, track, h * 0.5f);
    painter.rectOutline(pill, theme.color("panelBorder"), h * 0.5f, std::max(1.0f, 1.5f * frame.scale));
    const float r = h * 0.5f - std::max(2.0f, h * 0.09f);
    // The knob's centre sits half a height in from either end, concentric with the pill's round
    // end.
    const float cx = isOn_ ? pill.max.x - h * 0.5f : pill.min.x + h * 0.5f;
    const vec2 c{cx, pill.center().y};
    painter.softShadow({c - vec2(r), c + vec2(r)}, r, theme.shadowSize * frame.scale * 0.4f, vec2(0.0f, theme.shadowOffset * frame.scale * 0.4f),
                       theme.color("shadow"));
    painter.circle(c, r * (frame.pressed ? 0.9f : 1.0f), live ? theme.color("knob") : theme.color("disabledText"));
}

}  // namespace eng
