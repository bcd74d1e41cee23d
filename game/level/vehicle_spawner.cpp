/*
 * Start uses the selected level as one index into two parallel lists, activates that vehicle and
 * gives it the position and rotation of the marker; the other vehicles keep the state the scene
 * gave them.
 */
#include "game/level/vehicle_spawner.h"

#include "engine/core/engine.h"
#include "game/flow/flow_state.h"

namespace game {

void VehicleSpawner::Start() {
    const int level = FlowState::levelSelected;
    eng::GameObject* car = eng::at(vehicles, level, "vehicles");
    eng::GameObject* start = eng::at(startingPositions, level, "startingPositions");
    if (!car || !start) throw eng::ContentError("a vehicle or start marker of the spawner is not set");
    car->setActive(true);
    car->transform().setPosition(start->transform().position());
    car->transform().setRotation(start->transform().rotation());
}

}  // namespace game
