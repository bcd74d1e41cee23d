// The centre line of a level's track with a target speed at each point: what the autopilot
// follows. Level content data; it draws nothing and takes no part in play.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace game {

class TrackPath : public eng::Component {
public:
    std::vector<eng::vec3> points;  // world metres, on the road surface, in driving order
    std::vector<float> speeds;      // metres per second to hold at each point

    // Index of the point nearest to `p`, searched forward from `from` over `window` points.
    size_t nearest(eng::vec3 p, size_t from, size_t window = 40) const;

    static void reflect(eng::Reflect<TrackPath>& r) { r.field("points", &TrackPath::points).field("speeds", &TrackPath::speeds); }
};

}  // namespace game
