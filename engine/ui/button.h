// A push button: a large rounded, shadowed body in a theme colour with a bold label and an
// optional icon glyph. A click (pointer, Return on the focused button, or a scripted click) plays
// the UI's click sound and runs the data bindings of `onClick`, then the C++ listeners; a button
// that is not interactable draws greyed and ignores every click.
//
//   {"type": "Button", "label": "PLAY", "style": "success", "icon": "play",
//    "onClick": [{"target": "Menu", "component": "MenuController", "method": "LoadLevel", "int": 2}]}
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_binding.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_enums.h"

namespace eng {

class Button : public Selectable {
public:
    std::string label;
    float fontSize = 34.0f;                      // reference pixels
    std::string style = "button";                // theme colour of the body
    UiColor textColor = UiColor::theme("buttonText");
    SpriteKind icon = SpriteKind::None;          // drawn left of the label, or centred without one
    std::vector<UiBinding> onClick;

    // Code's own click handlers, run after the data bindings in the order added.
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void clearListeners() { listeners_.clear(); }

    void draw(UiPainter& painter, const WidgetFrame& frame) override;

    static void reflect(Reflect<Button>& r) {
        reflectSelectable(r);
        r.field("label", &Button::label)
            .field("fontSize", &Button::fontSize)
            .field("style", &Button::style)
            .field("textColor", &Button::textColor)
            .field("icon", &Button::icon)
            .field("onClick", &Button::onClick);
    }

protected:
    void activate() override;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace eng
