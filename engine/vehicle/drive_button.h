// An on-screen driving control of the vehicle package (accelerate, brake, left, right, boost): a UI
// selectable that is pressed while a finger or the mouse holds it (the Image on its object draws
// it); a hidden button lets go.
// Other code reads only whether it is pressed (the boost flames, for one).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/selectable.h"
#include "engine/vehicle/vehicle_controls.h"

namespace eng {

class DriveButton : public Selectable {
public:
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
    void draw(UiPainter&, const WidgetFrame&) override {}
    static void reflect(Reflect<DriveButton>& r) {
        reflectSelectable(r);
        r.field("action", &DriveButton::action_);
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
