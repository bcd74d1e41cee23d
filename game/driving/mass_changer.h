// Makes the vehicle heavier after it enters a "BrakeZone" volume: +500 mass 0.1 s after entering,
// then every 0.5 s (game time), until a step finds the mass at 5000 or more and ends every step of
// this component. The added mass stays for the rest of the level. Sits on the player's vehicle.
#pragma once

#include "engine/core/component.h"

namespace game {

class MassChanger : public eng::Component {
public:
    static constexpr float kFirstStep = 0.1f;   // seconds of game time after entering
    static constexpr float kStepEvery = 0.5f;   // seconds of game time between steps

    void OnTriggerEnter(eng::Collider& other) override;
    void IncreaseMass();  // a repeating timed call only

    static void reflect(eng::Reflect<MassChanger>& r) { r.method("IncreaseMass", &MassChanger::IncreaseMass); }
};

}  // namespace game
