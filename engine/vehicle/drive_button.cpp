/*
 * Holds one action down in the engine's VehicleControls while the button is pressed. Pointer
 * events, disabling, destruction and renaming all go through setPressed(), which acts only on a
 * change, so repeated calls pass nothing on twice.
 */
#include "engine/vehicle/drive_button.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_sprites.h"

namespace eng {

namespace {
// The order must match DriveAction, since resolve() casts the index to it.
constexpr const char* kActionNames[] = {"Accelerate", "Brake", "Left", "Right", "Boost"};
}  // namespace

bool DriveButton::resolve() {
    resolved_ = DriveAction::Count;
    for (size_t i = 0; i < std::size(kActionNames); ++i)
        if (action_ == kActionNames[i]) resolved_ = static_cast<DriveAction>(i);
    if (resolved_ == DriveAction::Count)
        engine().log().error(gameObject().path() + ": DriveButton action '" + action_ +
                             "' is not Accelerate, Brake, Left, Right or Boost; the button drives nothing");
    return resolved_ != DriveAction::Count;
}

void DriveButton::Awake() { resolve(); }

void DriveButton::draw(UiPainter& painter, const WidgetFrame& frame) {
    if (!pressed_) return;
    const UiBox disc = centredSquare(frame.box);
    painter.circle(disc.center(), disc.width() * 0.5f, painter.resolve(pressedTint));
}

void DriveButton::setAction(std::string name) {
    const bool was = pressed_;
    // Let go under the old action first: renaming a held Left to Right releases Left, then presses
    // Right.
    setPressed(false);
    action_ = std::move(name);
    resolve();
    setPressed(was);
}

void DriveButton::setPressed(bool on) {
    if (on == pressed_) return;
    // Only a press needs an active button; OnDisable() and OnDestroy() rely on releases always
    // getting through.
    if (on && !isActiveAndEnabled()) return;
    pressed_ = on;
    // An unknown action still counts as pressed and lights up.
    if (resolved_ == DriveAction::Count) return;
    VehicleControls& controls = VehicleControls::in(engine());
    if (on)
        controls.press(resolved_);
    else
        controls.release(resolved_);
}

void DriveButton::OnDisable() {
    setPressed(false);
    Selectable::OnDisable();
}
void DriveButton::OnDestroy() { setPressed(false); }

}  // namespace eng
