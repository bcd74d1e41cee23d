// Shows the on-screen driving controls that go with the package's controller type and hides the
// others: `buttons` for type 0, `tilt` for type 1, `steeringWheel` for type 2. It sits on an object
// that stays shown (the driving panel) and checks the type each frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

class DriveControlsLayout : public Component {
public:
    GameObject* buttons = nullptr;        // left and right buttons
    GameObject* tilt = nullptr;           // what tilt driving shows (a hint, say)
    GameObject* steeringWheel = nullptr;  // the steering wheel widget

    void Start() override;
    void Update() override;
    static void reflect(Reflect<DriveControlsLayout>& r) {
        r.field("buttons", &DriveControlsLayout::buttons)
            .field("tilt", &DriveControlsLayout::tilt)
            .field("steeringWheel", &DriveControlsLayout::steeringWheel);
    }

private:
    void apply(int type);
    int shown_ = -1;
};

}  // namespace eng
