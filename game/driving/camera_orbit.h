// A camera that circles the player's vehicle slowly, looking at it: it waits 1 s of game time after
// becoming active, finds the scene's vehicle, then turns about it at 10 degrees per second.
#pragma once

#include "engine/core/component.h"

namespace game {

inline constexpr float kOrbitSearchDelay = 1.0f;  // seconds of game time
inline constexpr float kOrbitSpeed = 10.0f;       // degrees per second of game time

class CameraOrbit : public eng::Component {
public:
    eng::GameObject* target = nullptr;  // the followed vehicle's object; empty until found

    void OnEnable() override;
    void Update() override;
    void FindPlayer();

    static void reflect(eng::Reflect<CameraOrbit>& r);

private:
    eng::ComponentHandle<const eng::Component> vehicle_;  // the controller on `target`, to see that it still lives
};

}  // namespace game
