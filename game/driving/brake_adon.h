// A sharp slow-down on the keyboard's space key: in the frame the key goes down (not while held)
// the vehicle's rigid body loses velocity × 10 × the frame's game-time length. Sits on the
// player's vehicle; without a keyboard (phones) it never acts.
#pragma once

#include "engine/core/component.h"

namespace game {

class BrakeAdon : public eng::Component {
public:
    void Update() override;
    static void reflect(eng::Reflect<BrakeAdon>&) {}
};

}  // namespace game
