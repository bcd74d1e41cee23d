// Where moving bodies are drawn: between their poses at the last two physics steps, by how far
// the frame has come towards the next step, so that motion is smooth at any frame rate. For
// drawing only: no simulated placement is changed. Owned by the engine context as a service; the
// physics world records poses after each step, the renderer and the drive camera read them.
//
// A body is drawn where it is (no blend) when it was placed by code in its last step (a respawn,
// a retry), moved further in one step than anything drives, or moved again by code since the step.
#pragma once

#include "engine/core/component_handle.h"
#include "engine/core/math.h"
#include "engine/core/service.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace eng {

class Component;
class Engine;
class GameObject;

struct DrawnPose {
    vec3 position{0.0f};                     // world, metres
    quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world
};

class DrawInterpolation : public Service {
public:
    static constexpr float kTeleportMetres = 10.0f;  // a step's move beyond this is a jump, not motion

    explicit DrawInterpolation(Engine& engine) : engine_(engine) {}

    // Physics, after step `step`: `body` (a component on the moving object) now stands at `pose`;
    // `placed` when code put it there rather than the simulation. Bodies not recorded in a step
    // are drawn where they are from then on.
    void record(const Component& body, const DrawnPose& pose, bool placed, long long step);
    void forget(const Component& body);

    // 0..1: the share of a fixed step that the frame's game time has run past the last step.
    float blend() const;
    // Where `object` is drawn: its own blended pose when it is a recorded body, else its placement.
    DrawnPose drawnPose(const GameObject& object) const;
    // Before drawing a frame: works out the shift of every recorded body from where it is to where
    // it is drawn. Then `shiftOf` gives the shift for an object on a body or under one (nothing
    // when no body above it moves), to be multiplied onto the left of its world matrix.
    void prepareFrame();
    std::optional<mat4> shiftOf(const GameObject& object) const;
    bool empty() const { return bodies_.empty(); }

private:
    struct Track {
        const GameObject* object = nullptr;
        ComponentId body;  // the attachment recorded, so that a body at a reused address starts afresh
        DrawnPose previous, current;
        bool jumped = false;  // no blend until the next step
        long long step = 0;
    };
    std::optional<DrawnPose> blended(const Track& t) const;

    Engine& engine_;
    std::unordered_map<const Component*, Track> bodies_;
    std::unordered_map<const GameObject*, mat4> shifts_;  // of this frame, by body object
    long long lastStep_ = 0;
};

}  // namespace eng
