// Pickup and drop-off missions of a level: shows the level's first pickup marker, and each time the
// player reaches the shown point shows the next one and hides the reached one 10 s later (game
// time). One record per level, chosen by UIHandler::levelSelected. A component of the level's
// content; the markers reach it through their MissionPoint components.
// The markers are only shown and hidden: a mission gives no reward and the finish volume completes
// the level whether or not its points were reached.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/driving/mission_rules.h"

namespace game {

class DriverPickupHandler : public eng::Component {
public:
    static constexpr float kHideDelay = 10.0f;  // seconds of game time before a reached marker hides

    struct LevelsData {
        std::string name;                            // label only
        bool one_By_One = false;                     // pickups and drop-offs alternate
        int total_Pickups = 0;                       // label only
        int total_DropOffs = 0;                      // label only
        std::vector<eng::GameObject*> pick_Objects;  // pickup markers, in order
        std::vector<eng::GameObject*> dropOff_Objects;

        static void reflect(eng::RecordReflect<LevelsData>& r) {
            r.field("name", &LevelsData::name)
                .field("one_By_One", &LevelsData::one_By_One)
                .field("total_Pickups", &LevelsData::total_Pickups)
                .field("total_DropOffs", &LevelsData::total_DropOffs)
                .field("pick_Objects", &LevelsData::pick_Objects)
                .field("dropOff_Objects", &LevelsData::dropOff_Objects);
        }
    };

    std::vector<LevelsData> levels_Data;  // by level index
    int pickup_index = 0;                 // pickups made in this run: the current pickup marker
    int dropOff_index = 0;                // drop-offs made in this run: the current drop-off marker

    void Start() override;  // shows the first pickup marker

    void Pickup_Handler();
    void DropOff_Handler();
    void Deactivate_Pickup();
    void Deactivate_DropOff();

    // The marker the player must reach now on `list`: what a MissionPoint compares itself with.
    eng::GameObject* currentMarker(MissionList list) const;

    static void reflect(eng::Reflect<DriverPickupHandler>& r);

private:
    // The record of the level being played; a level without one is a ContentError.
    const LevelsData& record() const;
    const std::vector<eng::GameObject*>& markers(MissionList list) const;
    void setShown(MarkerRef ref, bool shown);
};

}  // namespace game
