// A diagnostic aid on the player's vehicle: each frame it draws a green line from the object's
// position along `direction` × `MaxDistance` in the engine's diagnostic view (DebugLines). It
// applies no force and casts no ray; the vehicle drives exactly as without it.
#pragma once

#include "engine/core/component.h"

namespace game {

class PlayerDownForce : public eng::Component {
public:
    // A ray cast's result as the diagnostic would show it; it never casts, so this stays empty.
    struct RayHit {
        eng::vec3 point{0.0f};
        eng::vec3 normal{0.0f};
        float distance = 0.0f;
    };

    eng::vec3 direction{0.0f, -1.0f, 0.0f};  // straight down, world frame
    RayHit hit;
    float MaxDistance = 10.0f;               // metres
    int layermask = ~0;                      // collision layers; never read

    void Update() override;

    static void reflect(eng::Reflect<PlayerDownForce>& r) {
        r.field("direction", &PlayerDownForce::direction)
            .field("MaxDistance", &PlayerDownForce::MaxDistance)
            .field("layermask", &PlayerDownForce::layermask);
    }
};

}  // namespace game
