// A simpler pickup and drop-off walk on the player's vehicle: one pair of marker lists in strict
// alternation, driven by the tags of the trigger volumes the vehicle enters ("Pickup", "DropOff").
// Its pair index is class-wide and lives for the whole run of the program, so a level started
// again goes on from the pair reached before.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace game {

class TestScript : public eng::Component {
public:
    std::vector<eng::GameObject*> pickup_Points;   // pickup markers, in order
    std::vector<eng::GameObject*> dropoff_Points;  // drop-off markers, in order
    static int dropIndex;                          // the current pair; 0 at program start

    void Start() override;  // PickDropHandler()
    void OnTriggerEnter(eng::Collider& other) override;

    void PickDropHandler();  // shows the current pickup, hides the previous drop-off
    void DropOFFHandler();   // shows the current drop-off, hides the current pickup

    static void reflect(eng::Reflect<TestScript>& r) {
        r.field("pickup_Points", &TestScript::pickup_Points)
            .field("dropoff_Points", &TestScript::dropoff_Points)
            .method("PickDropHandler", &TestScript::PickDropHandler)
            .method("DropOFFHandler", &TestScript::DropOFFHandler);
    }
};

// Whether a "DropOff" volume moves the walk on to the next pair: only while pairs are left.
inline bool advancesPair(int dropIndex, size_t dropOffCount) { return static_cast<size_t>(dropIndex) < dropOffCount; }

}  // namespace game
