/*
 * Keeps the last two recorded poses of moving bodies and blends between them for drawing. record()
 * fills the tracks after a physics step, prepareFrame() turns them into one matrix per body
 * object, and shiftOf() reads those matrices, so prepareFrame() has to come first. drawnPose()
 * works from the tracks directly.
 */
#include "engine/core/draw_interpolation.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

#include <algorithm>

namespace eng {

void DrawInterpolation::record(const Component& body, const DrawnPose& pose, bool placed, long long step) {
    if (step != lastStep_) {
        // Bodies that the previous step did not record stopped moving (asleep, kinematic at rest, gone).
        std::erase_if(bodies_, [&](const auto& kv) { return kv.second.step != lastStep_; });
        lastStep_ = step;
    }
    auto [it, fresh] = bodies_.try_emplace(&body);
    Track& t = it->second;
    const ComponentId id = body.componentId();
    if (t.body.slot != id.slot || t.body.generation != id.generation) fresh = true;
    t.body = id;
    t.object = &body.gameObject();
    // Without a pose from the step just before, both ends are the same, so a body first seen or
    // back after a gap is not drawn sliding from an old place.
    t.previous = fresh || t.step != step - 1 ? pose : t.current;
    t.current = pose;
    t.jumped = placed || glm::length(t.current.position - t.previous.position) > kTeleportMetres;
    t.step = step;
}

void DrawInterpolation::forget(const Component& body) {
    bodies_.erase(&body);
    shifts_.clear();
}

float DrawInterpolation::blend() const {
    return std::clamp(engine_.time().fixedAccumulator / Time::kFixedDeltaTime, 0.0f, 1.0f);
}

std::optional<DrawnPose> DrawInterpolation::blended(const Track& t) const {
    if (t.jumped || t.step != lastStep_) return std::nullopt;
    const Transform& now = t.object->transform();
    // Moved by code after the step (between steps nothing else moves a body): drawn where it is.
    if (now.position() != t.current.position || now.rotation() != t.current.rotation) return std::nullopt;
    const float a = blend();
    // With x going from 2 to 3 and a quarter of a step accumulated, the body is drawn at 2.25, so
    // it trails the simulation by up to one step.
    return DrawnPose{glm::mix(t.previous.position, t.current.position, a), glm::slerp(t.previous.rotation, t.current.rotation, a)};
}

DrawnPose DrawInterpolation::drawnPose(const GameObject& object) const {
    for (const auto& [body, t] : bodies_)
        if (t.object == &object && engine_.isLive(t.body))
            if (auto p = blended(t)) return *p;
    return {object.transform().position(), object.transform().rotation()};
}

void DrawInterpolation::prepareFrame() {
    shifts_.clear();
    for (const auto& [body, t] : bodies_) {
        // A dead body's object may be gone too, so this test comes before blended() follows
        // t.object.
        if (!engine_.isLive(t.body)) continue;
        const auto p = blended(t);
        if (!p) continue;
        const mat4 drawn = glm::translate(mat4(1.0f), p->position) * glm::mat4_cast(p->rotation);
        const mat4 now = glm::translate(mat4(1.0f), t.current.position) * glm::mat4_cast(t.current.rotation);
        // The shift undoes the current pose and applies the drawn one: x at 3 but drawn at 2.25,
        // with no turn, gives a move of -0.75.
        shifts_[t.object] = drawn * glm::inverse(now);
    }
}

std::optional<mat4> DrawInterpolation::shiftOf(const GameObject& object) const {
    if (shifts_.empty()) return std::nullopt;
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto it = shifts_.find(o); it != shifts_.end()) return it->second;
    return std::nullopt;
}

}  // namespace eng
