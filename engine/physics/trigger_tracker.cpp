/*
 * Finds what changed between two steps by walking the previous and current overlaps, both sorted,
 * in one merge pass, then keeps the current list for the next call.
 */
#include "engine/physics/trigger_tracker.h"

#include <algorithm>

namespace eng {

const std::vector<TriggerEvent>& TriggerTracker::update(std::vector<OverlapPair> now) {
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    events_.clear();
    stays_.clear();
    exits_.clear();
    size_t i = 0, j = 0;
    while (i < current_.size() || j < now.size()) {
        // With pairs A < B < C, `current_` {A, B} and `now` {B, C} give exit A, stay B, enter C.
        if (j == now.size() || (i < current_.size() && current_[i] < now[j])) {
            exits_.push_back({TriggerEvent::Kind::Exit, current_[i++]});
        } else if (i == current_.size() || now[j] < current_[i]) {
            events_.push_back({TriggerEvent::Kind::Enter, now[j++]});
        } else {
            stays_.push_back({TriggerEvent::Kind::Stay, now[j]});
            ++i;
            ++j;
        }
    }
    events_.insert(events_.end(), stays_.begin(), stays_.end());
    events_.insert(events_.end(), exits_.begin(), exits_.end());
    // `current_` must stay sorted and unique, for the next merge and for the binary search in
    // overlapping().
    current_.swap(now);
    return events_;
}

void TriggerTracker::forget(uint64_t serial) {
    // Erasing keeps the order; a pair found again later enters anew.
    std::erase_if(current_, [serial](const OverlapPair& p) { return p.trigger == serial || p.other == serial; });
}

bool TriggerTracker::overlapping(OverlapPair pair) const {
    return std::binary_search(current_.begin(), current_.end(), pair);
}

}  // namespace eng
