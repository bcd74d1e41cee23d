/*
 * Chooses the next focused widget by index, either by direction over box centres or by order with
 * wrapping. Both functions keep no state: the caller holds the current index and passes it in.
 */
#include "engine/ui/ui_navigation.h"

#include <cfloat>

namespace eng {

int spatialFocus(std::span<const UiBox> boxes, int current, NavDirection dir) {
    const int n = static_cast<int>(boxes.size());
    if (n == 0) return -1;
    if (current < 0 || current >= n) return 0;
    vec2 axis(0.0f);
    switch (dir) {
        case NavDirection::Left: axis = {-1, 0}; break;
        case NavDirection::Right: axis = {1, 0}; break;
        case NavDirection::Up: axis = {0, -1}; break;
        case NavDirection::Down: axis = {0, 1}; break;
    }
    const vec2 from = boxes[static_cast<size_t>(current)].center();
    int best = current;
    float bestScore = FLT_MAX;
    for (int i = 0; i < n; ++i) {
        if (i == current) continue;
        const vec2 d = boxes[static_cast<size_t>(i)].center() - from;
        const float along = glm::dot(d, axis);
        // Skips widgets behind, level with or less than half a pixel ahead of the current one.
        if (along <= 0.5f) continue;
        const float aside = std::abs(d.x * axis.y - d.y * axis.x);
        // A widget 100 to the right and 30 down scores 160 and loses to one 150 straight right; on
        // a tie the earlier index stays.
        const float score = along + 2.0f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

int cycleFocus(int count, int current, int step) {
    if (count <= 0) return -1;
    if (current < 0 || current >= count) return step >= 0 ? 0 : count - 1;
    // The remainder of a negative number is negative in C++, hence the added count: from 0 of 5,
    // step -1 gives -1, then 4.
    return ((current + step) % count + count) % count;
}

}  // namespace eng
