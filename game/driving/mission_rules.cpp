/*
 * Both functions only choose between the given counters; checking the index against its list is
 * left to onList.
 */
#include "game/driving/mission_rules.h"

namespace game {

// After the first pickup the counters are 1 and 0: one by one gives drop-off 0, otherwise pickup
// 1.
MarkerRef markerAfterPickup(bool oneByOne, int pickupIndex, int dropOffIndex) {
    return oneByOne ? MarkerRef{MissionList::DropOffs, dropOffIndex} : MarkerRef{MissionList::Pickups, pickupIndex};
}

MarkerRef markerAfterDropOff(bool oneByOne, int pickupIndex, int dropOffIndex) {
    return oneByOne ? MarkerRef{MissionList::Pickups, pickupIndex} : MarkerRef{MissionList::DropOffs, dropOffIndex};
}

}  // namespace game
