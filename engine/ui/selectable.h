// The base of the widgets a player uses (Button, Toggle, Slider, Dropdown): the interactable
// flag, the scripted click (eng::Clickable) and the pointer and key hooks the UiSystem calls in
// the frame's input phase. A hidden, disabled or non-interactable widget ignores all of them.
#pragma once

#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/ui/widget.h"

namespace eng {

class UiSystem;

class Selectable : public Widget, public Clickable {
public:
    ~Selectable() override;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Shown, enabled and interactable: what every use of the widget requires.
    bool usable() const { return interactable_ && isActiveAndEnabled(); }

    // Clickable: acts as a player's press would (a button clicks, a toggle flips); nothing when
    // not usable.
    void click() override;

    // Input hooks, called only while usable. `box` is the widget's screen box.
    virtual void pointerDown(vec2 /*at*/, const UiBox& /*box*/) {}
    virtual void pointerDrag(vec2 /*at*/, const UiBox& /*box*/) {}
    // The press ends; `over` when the pointer is still on the widget, which makes it a click.
    virtual void pointerRelease(bool over) {
        if (over) click();
    }
    // A key while focused; true when the widget used it (a slider's Left and Right).
    virtual bool navigate(Key /*key*/) { return false; }

    bool catchesPointer() const override { return true; }
    void OnDisable() override;

protected:
    virtual void activate() = 0;  // the widget's own click
    UiSystem* ui() const;         // the engine's UI service, when there is one

    template <class T>
    static void reflectSelectable(Reflect<T>& r) {
        r.field("interactable", &Selectable::interactable_);
    }

private:
    friend class UiSystem;
    bool interactable_ = true;
    UiSystem* seenBy_ = nullptr;  // the UiSystem that holds this widget's address
};

}  // namespace eng
