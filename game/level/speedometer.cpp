/*
 * Update reads the vehicle's speed once per frame and passes it through two pure functions, one
 * for the number and one for the bar, so both show the same moment. They absorb unusable input
 * themselves, which lets Update pass values on unchecked.
 */
#include "game/level/speedometer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"

namespace game {

float speedometerFill(float kmh, float fullScaleKmh) {
    // Written as a negated comparison so that a NaN scale is refused along with zero and negative
    // ones.
    if (!std::isfinite(kmh) || !(fullScaleKmh > 0.0f)) return 0.0f;
    return std::clamp(kmh / fullScaleKmh, 0.0f, 1.0f);
}

std::string speedometerText(float kmh) {
    // The cut at 0.5 also turns negative speeds into "0"; 0.5 itself rounds up to "1".
    if (!std::isfinite(kmh) || kmh < 0.5f) return "0";
    // Capped before rounding, so a huge speed still fits the integer and four digits.
    return std::to_string(std::lround(std::min(kmh, 9999.0f)));
}

void Speedometer::reflect(eng::Reflect<Speedometer>& r) {
    r.field("speedText", &Speedometer::speedText).field("speedBar", &Speedometer::speedBar);
}

void Speedometer::Start() {
    if (!speedText) throw eng::ContentError("text widget speedText is not set");
    vehicle_ = &scene().requireObjectOfType<eng::VehicleController>();
}

void Speedometer::Update() {
    if (!vehicle_ || !speedText) return;
    const float kmh = vehicle_->speedKmh();
    speedText->setText(speedometerText(kmh));
    if (speedBar) speedBar->setFillAmount(speedometerFill(kmh, vehicle_->boostTopSpeedKmh));
}

}  // namespace game
