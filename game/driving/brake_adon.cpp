/*
 * Cuts the body's velocity once per press of Space; the body is looked up only then, so a missing
 * one raises its error at the press.
 */
#include "game/driving/brake_adon.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/driving/addon_rules.h"

namespace game {

void BrakeAdon::Update() {
    if (!engine().input().keyDown(eng::Key::Space)) return;
    auto* rb = gameObject().getComponent<eng::Rigidbody>();
    if (!rb) throw eng::ContentError("BrakeAdon needs a rigid body on its object");
    rb->setVelocity(brakedVelocity(rb->velocity(), engine().time().deltaTime));
}

}  // namespace game
