/*
 * A "Pickup" entry swaps the markers within the current pair, and an accepted "DropOff" advances
 * dropIndex and shows the next pair's pickup. Both go through setShown, which skips an index off
 * its list.
 */
#include "game/driving/test_script.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/driving/mission_rules.h"

namespace game {

int TestScript::dropIndex = 0;

namespace {
// A marker past the end of its list is none: after the last pair the walk shows nothing more.
void setShown(const std::vector<eng::GameObject*>& list, int index, bool shown) {
    if (!onList(index, list.size())) return;
    eng::GameObject* marker = list[static_cast<size_t>(index)];
    // An index past the end is a normal finish, but an empty entry inside the list is a content
    // error.
    if (!marker) throw eng::ContentError("marker " + std::to_string(index) + " of the walk is not set");
    marker->setActive(shown);
}
}  // namespace

void TestScript::Start() { PickDropHandler(); }

void TestScript::PickDropHandler() {
    setShown(pickup_Points, dropIndex, true);
    // With dropIndex 1 this hides drop-off 0; at 0 there is no earlier one.
    if (dropIndex >= 1) setShown(dropoff_Points, dropIndex - 1, false);
}

void TestScript::DropOFFHandler() {
    setShown(dropoff_Points, dropIndex, true);
    setShown(pickup_Points, dropIndex, false);
}

void TestScript::OnTriggerEnter(eng::Collider& other) {
    const std::string& tag = other.gameObject().tag();
    if (tag == "Pickup") {
        DropOFFHandler();
    } else if (tag == "DropOff" && advancesPair(dropIndex, dropoff_Points.size())) {
        // The index must move first, since PickDropHandler works from the new pair.
        dropIndex += 1;
        PickDropHandler();
    }
}

}  // namespace game
