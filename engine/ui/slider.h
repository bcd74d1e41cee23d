// A horizontal slider (or, without its knob, a progress bar) over a range of values. Its change
// handler runs exactly when its value changes, whoever changed it: the data bindings of
// `onValueChanged` (given the new value as a float where they fix no argument of their own), then
// the C++ listeners. Setting the value it already has, or a value that clamps to it, runs nothing.
//
//   {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.8,
//    "onValueChanged": [{"target": "Settings", "component": "SettingsPanel", "method": "SetVolume"}]}
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_binding.h"
#include "engine/ui/ui_color.h"

namespace eng {

// `v` held to the range (whichever of min and max is lower is the bottom), rounded to a whole
// number when `whole`; not a number gives the bottom.
float sliderClamp(float v, float min, float max, bool whole);
// 0..1 of the way from min to max; 0 for an empty range.
float sliderFraction(float v, float min, float max);
// The value under screen x `x` on a slider whose knob centre travels from `left` to `right`.
float sliderValueAt(float x, float left, float right, float min, float max, bool whole);
// The change one Left or Right key makes: 1 for whole numbers, else a tenth of the range.
float sliderStep(float min, float max, bool whole);

class Slider : public Selectable {
public:
    std::vector<UiBinding> onValueChanged;
    bool showKnob = true;                   // false draws a progress bar
    UiColor fillColor = UiColor::theme("accent");

    float value() const { return value_; }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float normalizedValue() const { return sliderFraction(value_, min_, max_); }

    // Clamps (see sliderClamp) and stores; runs the change handler when the stored value changed.
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = sliderClamp(v, min_, max_, whole_); }
    // Changing the range or the rounding re-clamps the value, with the handler if it moves.
    void setRange(float min, float max);
    void setWholeNumbers(bool whole);
    void SetValue(float v) { setValue(v); }

    void addListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
    void clearListeners() { listeners_.clear(); }

    void Awake() override;
    void draw(UiPainter& painter, const WidgetFrame& frame) override;
    void pointerDown(vec2 at, const UiBox& box) override { pointerDrag(at, box); }
    void pointerDrag(vec2 at, const UiBox& box) override;
    void pointerRelease(bool) override {}
    bool navigate(Key key) override;

    static void reflect(Reflect<Slider>& r) {
        reflectSelectable(r);
        r.field("minValue", &Slider::min_)
            .field("maxValue", &Slider::max_)
            .field("value", &Slider::value_)
            .field("wholeNumbers", &Slider::whole_)
            .field("showKnob", &Slider::showKnob)
            .field("fillColor", &Slider::fillColor)
            .field("onValueChanged", &Slider::onValueChanged)
            .method("SetValue", &Slider::SetValue);
    }

protected:
    void activate() override;  // a click focuses the slider

private:
    void changed();
    // The span the knob's centre travels, in screen x.
    static void knobTravel(const UiBox& box, bool knob, float& left, float& right);
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_ = false;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace eng
