// A choice among text options: a rounded box showing the chosen option, which opens a list to
// pick from. Its change handler runs exactly when its value (the chosen index) changes, whoever
// changed it: the data bindings of `onValueChanged` (given the index as an int where they fix no
// argument of their own), then the C++ listeners.
//
//   {"type": "Dropdown", "options": ["Low", "Medium", "High"], "value": 0,
//    "onValueChanged": [{"target": "Settings", "component": "SettingsPanel", "method": "SetQuality"}]}
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_binding.h"

namespace eng {

// `index` held to the options: 0 to count - 1, and 0 when there are none.
int dropdownClamp(int index, int count);
// The boxes of an open list of `count` options, each as tall as the dropdown's `box`: below it,
// or above it when that leaves less of the list off a screen `screenHeight` pixels tall.
std::vector<UiBox> dropdownOptionBoxes(const UiBox& box, int count, float screenHeight);

class Dropdown : public Selectable {
public:
    std::vector<UiBinding> onValueChanged;
    float fontSize = 30.0f;          // reference pixels
    std::string style = "list";      // theme colour of the box and the list

    int value() const { return value_; }
    const std::vector<std::string>& options() const { return options_; }
    // The chosen option's text; empty without options.
    std::string valueText() const;

    // Clamps (see dropdownClamp) and stores; runs the change handler when the stored value changed.
    void setValue(int index);
    void setValueWithoutNotify(int index) { value_ = dropdownClamp(index, static_cast<int>(options_.size())); }
    void SetValue(int index) { setValue(index); }
    // Options change without running the handler: adding keeps the value, clearing sets it to 0,
    // replacing re-clamps it.
    void addOptions(const std::vector<std::string>& more);
    void clearOptions();
    void setOptions(std::vector<std::string> all);

    void addListener(std::function<void(int)> fn) { listeners_.push_back(std::move(fn)); }
    void clearListeners() { listeners_.clear(); }

    // The list: opened and closed by a click, closed by a choice or when the dropdown is hidden.
    bool expanded() const { return expanded_; }
    void collapse() { expanded_ = false; }
    // A pick from the open list: sets the value (with the handler when it changes) and closes.
    void choose(int index);

    void Awake() override;
    void OnDisable() override;
    void draw(UiPainter& painter, const WidgetFrame& frame) override;
    // The open list over everything else; `hovered` is the option under the pointer or -1.
    void drawList(UiPainter& painter, const WidgetFrame& frame, float screenHeight, int hovered);
    // While open, the arrows step the value (with the handler); closed, they move focus.
    bool navigate(Key key) override;

    static void reflect(Reflect<Dropdown>& r) {
        reflectSelectable(r);
        r.field("options", &Dropdown::options_)
            .field("value", &Dropdown::value_)
            .field("fontSize", &Dropdown::fontSize)
            .field("style", &Dropdown::style)
            .field("onValueChanged", &Dropdown::onValueChanged)
            .method("SetValue", &Dropdown::SetValue);
    }

protected:
    void activate() override;

private:
    std::vector<std::string> options_;
    int value_ = 0;
    bool expanded_ = false;
    std::vector<std::function<void(int)>> listeners_;
};

}  // namespace eng
