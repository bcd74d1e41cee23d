// An on-screen driving control of the vehicle package (accelerate, brake, left, right, boost). The UI
// widget under it sets it pressed while a finger or the mouse holds it; a hidden button lets go.
// Other code reads only whether it is pressed (the boost flames, for one).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/vehicle/vehicle_controls.h"

namespace eng {

class DriveButton : public Component {
public:
    // "Accelerate", "Brake", "Left", "Right" or "Boost"; another name is logged and drives nothing.
    const std::string& action() const { return action_; }
    void setAction(std::string name);

    bool pressed() const { return pressed_; }
    void setPressed(bool on);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void reflect(Reflect<DriveButton>& r) { r.field("action", &DriveButton::action_); }

private:
    bool resolve();
    std::string action_ = "Accelerate";
    DriveAction resolved_ = DriveAction::Count;
    bool pressed_ = false;
};

}  // namespace eng
