// The on-screen steering wheel of the vehicle package (controller type 2): dragging across it
// steers, from full left at its left edge to full right at its right edge; letting go centres it.
#pragma once

#include "engine/ui/selectable.h"

namespace eng {

class SteeringWheel : public Selectable {
public:
    void pointerDown(vec2 at, const UiBox& box) override { steerTo(at, box); }
    void pointerDrag(vec2 at, const UiBox& box) override { steerTo(at, box); }
    void pointerRelease(bool over) override;
    void OnDisable() override;
    void draw(UiPainter&, const WidgetFrame&) override {}  // the Image beside it draws the wheel

    static void reflect(Reflect<SteeringWheel>& r) { reflectSelectable(r); }

protected:
    void activate() override {}

private:
    void steerTo(vec2 at, const UiBox& box);
};

// The steering for a pointer at `x` across a wheel from `left` to `right`, -1 to 1.
float wheelSteering(float x, float left, float right);

}  // namespace eng
