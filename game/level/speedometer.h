// The speedometer of the driving screen: the player's vehicle's speed in km/h as a number and as a
// bar that fills up to the vehicle's boosted top speed. A component on the speedometer's object
// under the driving panel; the vehicle is found on the first frame, after the level built it.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng {
class Image;
class Text;
class VehicleController;
}  // namespace eng

namespace game {

// The bar's fill for `kmh` on a scale up to `fullScaleKmh`: 0..1; nothing sensible gives 0.
float speedometerFill(float kmh, float fullScaleKmh);
// The number shown: whole km/h, never negative ("0" at a standstill, "87").
std::string speedometerText(float kmh);

class Speedometer : public eng::Component {
public:
    eng::Text* speedText = nullptr;  // the number
    eng::Image* speedBar = nullptr;  // a bar-filled image; optional

    void Start() override;   // finds the vehicle
    void Update() override;  // shows its speed

    static void reflect(eng::Reflect<Speedometer>& r);

private:
    eng::VehicleController* vehicle_ = nullptr;
};

}  // namespace game
