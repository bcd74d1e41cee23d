// The rules of the pickup and drop-off missions as small pure functions: which marker a reached
// point shows next, which one the delayed hide takes, and whether a marker index is on its list.
#pragma once

#include <cstddef>

namespace game {

enum class MissionList { Pickups, DropOffs };

struct MarkerRef {
    MissionList list = MissionList::Pickups;
    int index = 0;
    bool operator==(const MarkerRef&) const = default;
};

// The marker shown after a pickup, with both counters as they are after it was counted.
// One by one: the drop-off of the pickup just made; otherwise the next pickup.
MarkerRef markerAfterPickup(bool oneByOne, int pickupIndex, int dropOffIndex);
// The marker shown after a drop-off, counters as they are after it was counted.
MarkerRef markerAfterDropOff(bool oneByOne, int pickupIndex, int dropOffIndex);
// The marker a delayed hide takes: the one before the counter as it is when the hide runs.
inline int markerToHide(int counterNow) { return counterNow - 1; }
// Whether `index` names an entry of a list of `count` markers: a counter that ran past the end of
// its list shows nothing more (that list of the mission is done).
inline bool onList(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

}  // namespace game
