// A pickup or drop-off marker of a DriverPickupHandler mission, reached by driving into it: its
// object carries a trigger volume and the tag "Pickup" or "DropOff". When the player's vehicle
// enters it while it is the marker the mission waits for, it tells the mission. A marker that is
// still shown during its 10 s wait, or a marker of a level without a mission, counts nothing.
#pragma once

#include "engine/core/component.h"

namespace game {

class DriverPickupHandler;

class MissionPoint : public eng::Component {
public:
    void Start() override;  // finds the scene's mission, if any
    void OnTriggerEnter(eng::Collider& other) override;

    static void reflect(eng::Reflect<MissionPoint>&) {}

private:
    DriverPickupHandler* mission_ = nullptr;
};

}  // namespace game
