/*
 * Scans a limited window forward from a given index, so points behind it are not considered.
 */
#include "game/driving/track_path.h"

#include <algorithm>

namespace game {

size_t TrackPath::nearest(eng::vec3 p, size_t from, size_t window) const {
    // Returned when the loop finds nothing: with 10 points and `from` 12 it is 9, and with no
    // points 0.
    size_t best = std::min(from, points.empty() ? 0 : points.size() - 1);
    float bestD = 1e30f;
    const size_t end = std::min(points.size(), from + window);
    for (size_t i = from; i < end; ++i) {
        const float d = glm::distance(p, points[i]);
        // The strict comparison keeps the earlier of two equally near points.
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

}  // namespace game
