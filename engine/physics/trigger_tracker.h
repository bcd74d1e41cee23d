// Turns the overlaps of trigger volumes found in each physics step into enter, stay and exit events.
// Owned by the PhysicsWorld; parties are named by the serial numbers of their physics entries.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct OverlapPair {
    uint64_t trigger = 0;  // serial of the trigger volume's entry
    uint64_t other = 0;    // serial of the body's entry
    auto operator<=>(const OverlapPair&) const = default;
};

struct TriggerEvent {
    enum class Kind { Enter, Stay, Exit };
    Kind kind = Kind::Enter;
    OverlapPair pair;
};

class TriggerTracker {
public:
    // `now` holds the overlaps of this step, in any order, duplicates allowed. The events come back
    // as every enter, then every stay, then every exit, each group in pair order: a pair's first
    // step gives Enter only, each later step Stay, the first step without it Exit.
    const std::vector<TriggerEvent>& update(std::vector<OverlapPair> now);
    // A party left the world (hidden, destroyed): its overlaps end without an exit event.
    void forget(uint64_t serial);
    bool overlapping(OverlapPair pair) const;
    size_t size() const { return current_.size(); }

private:
    std::vector<OverlapPair> current_;  // sorted, unique
    std::vector<TriggerEvent> events_;
    std::vector<TriggerEvent> stays_, exits_;  // scratch of update, kept so that a step allocates nothing
};

}  // namespace eng
