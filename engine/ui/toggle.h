// An on/off switch: a pill with a sliding knob, and an optional label to its left. A click flips
// it. Its change handler runs exactly when isOn changes, whoever changed it: the data bindings of
// `onValueChanged` (given 1 or 0 as an int where they fix no argument of their own), then the C++
// listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_binding.h"
#include "engine/ui/ui_color.h"

namespace eng {

class Toggle : public Selectable {
public:
    std::vector<UiBinding> onValueChanged;
    std::string label;
    float fontSize = 30.0f;                        // reference pixels
    UiColor onColor = UiColor::theme("success");   // the pill while on

    bool isOn() const { return isOn_; }
    // Stores; runs the change handler when the state changed.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }
    void SetIsOn(int on) { setIsOn(on != 0); }

    void addListener(std::function<void(bool)> fn) { listeners_.push_back(std::move(fn)); }
    void clearListeners() { listeners_.clear(); }

    void draw(UiPainter& painter, const WidgetFrame& frame) override;

    static void reflect(Reflect<Toggle>& r) {
        reflectSelectable(r);
        r.field("isOn", &Toggle::isOn_)
            .field("label", &Toggle::label)
            .field("fontSize", &Toggle::fontSize)
            .field("onColor", &Toggle::onColor)
            .field("onValueChanged", &Toggle::onValueChanged)
            .method("SetIsOn", &Toggle::SetIsOn);
    }

protected:
    void activate() override;

private:
    bool isOn_ = false;
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace eng
