// The diagnostic view's lines: components draw them each frame to show what they sense (a ray, a
// reach), and the lines of the last frame stay readable until the next frame begins. They never
// reach the game's picture; a developer overlay or a test reads them. Owned by the engine context.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/service.h"

namespace eng {

struct DebugLine {
    vec3 from{0.0f};  // metres, world frame
    vec3 to{0.0f};
    Color color;
};

class DebugLines : public Service {
public:
    // Lines a frame may hold, at most: a component drawing in a loop cannot grow it without end.
    static constexpr size_t kMaxLines = 4096;

    void line(vec3 from, vec3 to, Color color) {
        if (lines_.size() < kMaxLines) lines_.push_back({from, to, color});
    }
    const std::vector<DebugLine>& lines() const { return lines_; }
    void beginFrame() override { lines_.clear(); }

private:
    std::vector<DebugLine> lines_;
};

}  // namespace eng
