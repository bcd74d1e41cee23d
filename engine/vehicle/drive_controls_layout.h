// Shows the on-screen driving controls that go with the package's controller type and hides the
// others: `pedals` with every type, `buttons` for type 0, `tilt` for type 1, `steeringWheel` for
// type 2; and none of them while the player drives by keys, mouse or controller
// (VehicleControls::showsOnScreenControls). It sits on an object of the driving panel, checks
// each frame, and tells VehicleControls while it is shown, which marks the driving view.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

class DriveControlsLayout : public Component {
public:
    GameObject* pedals = nullptr;         // accelerate, brake and boost, with every type
    GameObject* buttons = nullptr;        // left and right buttons
    GameObject* tilt = nullptr;           // what tilt driving shows (a hint, say)
    GameObject* steeringWheel = nullptr;  // the steering wheel widget

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void reflect(Reflect<DriveControlsLayout>& r) {
        r.field("pedals", &DriveControlsLayout::pedals)
            .field("buttons", &DriveControlsLayout::buttons)
            .field("tilt", &DriveControlsLayout::tilt)
            .field("steeringWheel", &DriveControlsLayout::steeringWheel);
    }

private:
    void apply(int type, bool onScreen);
    int shown_ = -1;        // the type applied last
    bool onScreen_ = false; // whether the controls were shown at all
};

}  // namespace eng
