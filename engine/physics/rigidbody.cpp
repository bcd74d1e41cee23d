/*
 * Holds a body's settings and velocities and forwards them to a Bullet body whenever `bullet_` is
 * set. Mass, drag, gravity and velocity act on that body at once, while centre of mass and chassis
 * changes only mark it dirty for the PhysicsWorld. Without a Bullet body, velocities go to the
 * stored fields and forces are dropped. The component callbacks tell the world when the body
 * joins, leaves or ends.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_entry.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {
float dampingOf(float perSecond) { return 1.0f - std::exp(-std::max(0.0f, perSecond)); }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Calls through `world_`, so the pointer must be null or the world still alive here.
    if (world_) world_->forget(*this);
}

void Rigidbody::changed() {
    if (world_) world_->markDirty(*this);
}

void Rigidbody::setMass(float kg) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!isKinematic_ && !(kg > 0.0f && std::isfinite(kg))) {
        engine().log().error(gameObject().path() + ": Rigidbody mass " + std::to_string(kg) +
                             " refused: a dynamic body needs a mass above 0; it stays " + std::to_string(mass_));
        return;
    }
    mass_ = kg;
    if (bullet_ && !isKinematic_) {
        // Inertia depends on shape and mass together, so both are set; the world-space tensor is
        // then rebuilt for the current orientation. A sleeping body is woken so that the change
        // takes effect.
        bullet_->setMassProps(kg, localInertia(*bullet_->getCollisionShape(), kg));
        bullet_->updateInertiaTensor();
        bullet_->activate(true);
    }
}

void Rigidbody::setKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    // Stored velocities are cleared before the world switches the body, so no old motion is left
    // in them.
    velocity_ = vec3(0.0f);
    angularVelocity_ = vec3(0.0f);
    if (world_) world_->switchKinematic(*this);
}

void Rigidbody::setDrag(float perSecond) {
    drag_ = std::max(0.0f, perSecond);
    if (bullet_) bullet_->setDamping(dampingOf(drag_), dampingOf(angularDrag_));
}

void Rigidbody::setAngularDrag(float perSecond) {
    angularDrag_ = std::max(0.0f, perSecond);
    if (bullet_) bullet_->setDamping(dampingOf(drag_), dampingOf(angularDrag_));
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (!bullet_) return;
    // The flag stops Bullet from giving the body the world's gravity again when it is added or the
    // world's gravity changes; the body's own gravity must still be set below, as the flag alone
    // does not alter it. `world_` must be set whenever `bullet_` is.
    int flags = bullet_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!on) flags |= BT_DISABLE_WORLD_GRAVITY;
    bullet_->setFlags(flags);
    bullet_->setGravity(on ? world_->bullet().getGravity() : btVector3(0, 0, 0));
    bullet_->activate(true);
}

void Rigidbody::setCenterOfMass(vec3 local) {
    centerOfMass_ = local;
    changed();
}

void Rigidbody::setChassis(bool on) {
    if (on == chassis_) return;
    chassis_ = on;
    changed();
}

vec3 Rigidbody::velocity() const {
    if (isKinematic_) return vec3(0.0f);
    return bullet_ ? toGlm(bullet_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(vec3 v) {
    if (isKinematic_) return;
    if (!bullet_) {
        velocity_ = v;
        return;
    }
    bullet_->setLinearVelocity(toBt(v));
    bullet_->activate(true);
}

vec3 Rigidbody::angularVelocity() const {
    if (isKinematic_) return vec3(0.0f);
    return bullet_ ? toGlm(bullet_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(vec3 w) {
    if (isKinematic_) return;
    if (!bullet_) {
        angularVelocity_ = w;
        return;
    }
    bullet_->setAngularVelocity(toBt(w));
    bullet_->activate(true);
}

vec3 Rigidbody::pointVelocity(vec3 worldPoint) const {
    if (isKinematic_) return vec3(0.0f);
    if (!bullet_) return velocity_;
    // Bullet wants the offset from the centre of mass in world axes and returns v + w x r: a spin
    // of 2 rad/s about y at offset (1, 0, 0) adds (0, 0, -2).
    return toGlm(bullet_->getVelocityInLocalPoint(toBt(worldPoint) - bullet_->getCenterOfMassPosition()));
}

void Rigidbody::addForce(vec3 newtons) {
    if (!bullet_ || isKinematic_) return;
    bullet_->applyCentralForce(toBt(newtons));
    bullet_->activate(true);
}

void Rigidbody::addForceAtPosition(vec3 newtons, vec3 worldPoint) {
    if (!bullet_ || isKinematic_) return;
    // The same world-axis offset; a force off the centre of mass also adds torque.
    bullet_->applyForce(toBt(newtons), toBt(worldPoint) - bullet_->getCenterOfMassPosition());
    bullet_->activate(true);
}

void Rigidbody::addTorque(vec3 newtonMetres) {
    if (!bullet_ || isKinematic_) return;
    bullet_->applyTorque(toBt(newtonMetres));
    bullet_->activate(true);
}

void Rigidbody::addImpulse(vec3 newtonSeconds) {
    if (!bullet_ || isKinematic_) return;
    bullet_->applyCentralImpulse(toBt(newtonSeconds));
    bullet_->activate(true);
}

void Rigidbody::OnEnable() {
    // A body already enlisted is only marked dirty; one for which no world is found stays out.
    if (world_)
        world_->markDirty(*this);
    else if (auto* world = physicsWorldFor(*this))
        world->enlist(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->withdraw(*this);
}

void Rigidbody::OnDestroy() {
    if (world_) world_->forget(*this);
}

void Rigidbody::reflect(Reflect<Rigidbody>& r) {
    r.field("mass", &Rigidbody::mass_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("centerOfMass", &Rigidbody::centerOfMass_);
}

}  // namespace eng
