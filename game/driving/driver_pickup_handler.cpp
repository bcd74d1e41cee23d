/*
 * Steps through a level's pickup and drop-off markers using two counters that serve both as
 * tallies and as list positions. Each handler raises its counter, shows the marker the mission
 * rules choose, and schedules a delayed call that hides a marker of its own list. The level's
 * record is looked up anew at each use, so nothing is cached between calls.
 */
#include "game/driving/driver_pickup_handler.h"

#include "engine/core/engine.h"
#include "game/flow/flow_state.h"

namespace game {

void DriverPickupHandler::reflect(eng::Reflect<DriverPickupHandler>& r) {
    r.field("levels_Data", &DriverPickupHandler::levels_Data)
        .method("Pickup_Handler", &DriverPickupHandler::Pickup_Handler)
        .method("DropOff_Handler", &DriverPickupHandler::DropOff_Handler)
        .method("Deactivate_Pickup", &DriverPickupHandler::Deactivate_Pickup)
        .method("Deactivate_DropOff", &DriverPickupHandler::Deactivate_DropOff);
}

const DriverPickupHandler::LevelsData& DriverPickupHandler::record() const {
    return eng::at(levels_Data, FlowState::levelSelected, "the mission records (levels_Data)");
}

const std::vector<eng::GameObject*>& DriverPickupHandler::markers(MissionList list) const {
    return list == MissionList::Pickups ? record().pick_Objects : record().dropOff_Objects;
}

// An index off the list is skipped quietly, so running out of markers is no error; an empty slot
// within the list is a content error.
void DriverPickupHandler::setShown(MarkerRef ref, bool shown) {
    const auto& list = markers(ref.list);
    if (!onList(ref.index, list.size())) return;
    eng::GameObject* marker = list[static_cast<size_t>(ref.index)];
    if (!marker) throw eng::ContentError("mission marker " + std::to_string(ref.index) + " is not set");
    marker->setActive(shown);
}

// Null means nothing is left to reach: with three markers the valid indexes are 0 to 2, so a
// counter of 3 has no marker.
eng::GameObject* DriverPickupHandler::currentMarker(MissionList list) const {
    const auto& l = markers(list);
    const int i = list == MissionList::Pickups ? pickup_index : dropOff_index;
    return onList(i, l.size()) ? l[static_cast<size_t>(i)] : nullptr;
}

void DriverPickupHandler::Start() { setShown({MissionList::Pickups, pickup_index}, true); }

void DriverPickupHandler::Pickup_Handler() {
    pickup_index += 1;
    // The counter is raised first so that the rule sees this pickup included. The rule returns a
    // list as well as an index, which lets an alternating mission answer a pickup with a drop-off
    // marker.
    setShown(markerAfterPickup(record().one_By_One, pickup_index, dropOff_index), true);
    invoke("Deactivate_Pickup", kHideDelay);
}

void DriverPickupHandler::DropOff_Handler() {
    dropOff_index += 1;
    setShown(markerAfterDropOff(record().one_By_One, pickup_index, dropOff_index), true);
    invoke("Deactivate_DropOff", kHideDelay);
}

void DriverPickupHandler::Deactivate_Pickup() { setShown({MissionList::Pickups, markerToHide(pickup_index)}, false); }

void DriverPickupHandler::Deactivate_DropOff() { setShown({MissionList::DropOffs, markerToHide(dropOff_index)}, false); }

}  // namespace game
