// An on-screen driving control of the vehicle package (accelerate, brake, left, right, boost): a UI
// selectable that is pressed while a finger or the mouse holds it; a hidden button lets go.
// The Image on its object draws its backing and its children draw the glyph; the button itself
// only lights the backing in `pressedTint` while held, between the two.
// Other code reads only whether it is pressed (the boost flames, for one).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/selectable.h"
#include "engine/vehicle/vehicle_controls.h"

namespace eng {

class DriveButton : public Selectable {
public:
    UiColor pressedTint = UiColor::rgba({1.0f, 1.0f, 1.0f, 0.3f});  // over the round backing while held

    // "Accelerate", "Brake", "Left", "Right" or "Boost"; another name is logged and drives nothing.
    const std::string& action() const { return action_; }
    void setAction(std::string name);

    bool pressed() const { return pressed_; }
    void setPressed(bool on);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void pointerDown(vec2, const UiBox&) override { setPressed(true); }
    void pointerRelease(bool) override { setPressed(false); }
    void draw(UiPainter& painter, const WidgetFrame& frame) override;
    static void reflect(Reflect<DriveButton>& r) {
        reflectSelectable(r);
        r.field("action", &DriveButton::action_).field("pressedTint", &DriveButton::pressedTint);
    }

protected:
    void activate() override {}  // a tap is a press and a release: nothing lasts

private:
    bool resolve();
    std::string action_ = "Accelerate";
    DriveAction resolved_ = DriveAction::Count;
    bool pressed_ = false;
};

}  // namespace eng
