// Shows the boost flames ("boost_particles") while the player holds the vehicle package's boost
// button faster than 20 km/h, and hides them otherwise; switches them only when that changes.
// A scene component of the level. Not the boost of the "BoostTrigger" volumes.
#pragma once

#include "engine/core/component.h"

namespace eng {
class DriveButton;
class VehicleController;
}  // namespace eng

namespace game {

class BoostHandler : public eng::Component {
public:
    eng::GameObject* boost_Effect = nullptr;  // first frame: the object named "boost_particles"
    eng::DriveButton* nosButton = nullptr;    // editor-set: the package's boost button
    eng::ComponentHandle<eng::VehicleController> player;  // first frame: the scene's vehicle controller

    void Start() override;
    void Update() override;

    static void reflect(eng::Reflect<BoostHandler>& r);
};

}  // namespace game
