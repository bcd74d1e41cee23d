// Shows the level's vehicle among several placed in a scene and puts it on the level's start marker.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace game {

class VehicleSpawner : public eng::Component {
public:
    std::vector<eng::GameObject*> startingPositions;  // per level index
    std::vector<eng::GameObject*> vehicles;           // per level index

    void Start() override;

    static void reflect(eng::Reflect<VehicleSpawner>& r) {
        r.field("startingPositions", &VehicleSpawner::startingPositions).field("vehicles", &VehicleSpawner::vehicles);
    }
};

}  // namespace game
