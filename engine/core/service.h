// An engine service that takes part in the frame (physics, renderer, UI, audio). Services are
// owned by the engine context and called in the order they were added (see frame_order.h).
#pragma once

namespace eng {

class Service {
public:
    virtual ~Service() = default;
    virtual void beginFrame() {}             // phase 1, after input was polled
    virtual void fixedStep(float /*dt*/) {}  // phase 3, after FixedUpdate; dt in seconds of game time
    virtual void endFrame() {}               // phase 7, after deferred destruction and scene loads
    virtual void render() {}                 // phase 8
};

}  // namespace eng
