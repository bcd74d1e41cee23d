/*
 * Entering the volume starts a repeating timed call by name, and each call either applies the next
 * mass or cancels the repetition.
 */
#include "game/driving/mass_changer.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/driving/addon_rules.h"

namespace game {

void MassChanger::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().tag() == "BrakeZone") invokeRepeating("IncreaseMass", kFirstStep, kStepEvery);
}

void MassChanger::IncreaseMass() {
    auto* rb = gameObject().getComponent<eng::Rigidbody>();
    if (!rb) throw eng::ContentError("MassChanger needs a rigid body on its object");
    // An empty result means no step is left: 4800 becomes 5300, and the next call cancels.
    if (const auto next = steppedMass(rb->mass()))
        rb->setMass(*next);
    else
        cancelInvoke("IncreaseMass");
}

}  // namespace game
