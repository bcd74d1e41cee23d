// Membership of the physics world: which colliders and bodies are in it, and the Bullet objects built
// for them.
#include "engine/physics/physics_world.h"

#include "engine/core/draw_interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/physics/body_listener.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision_groups.h"
#include "engine/physics/physics_entry.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace {

using Kind = PhysicsEntry::Kind;

bool finite(vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Refuses flattened, mirrored and non-finite scales: (1, 0, 1) and (1, -1, 1) both fail.
bool positiveScale(vec3 s) { return finite(s) && s.x > 0.0f && s.y > 0.0f && s.z > 0.0f; }

std::string describe(vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

std::string describe(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", f);
    return buf;
}

// Bullet damps velocity by (1 - d)^dt each step; a drag of k per second is d = 1 - e^-k.
float dampingOf(float perSecond) { return 1.0f - std::exp(-std::max(0.0f, perSecond)); }

// The absolute value of w is used because a quaternion and its negative are the same rotation. The
// limits allow a shift below a millionth of a metre and a turn of less than about a thousandth of
// a radian.
bool isIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(t.getRotation().w()) - 1.0f) < 1e-7f;
}

// Chassis is tested first, so a kinematic chassis stays in the chassis group.
int groupOf(const Rigidbody& b) {
    if (b.isChassis()) return collision::kChassis;
    return b.isKinematic() ? collision::kKinematic : collision::kDynamic;
}

// Looks at the shape and its direct children, no deeper.
bool hasConcave(const btCollisionShape& shape) {
    if (shape.isConcave()) return true;
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (compound.getChildShape(i)->isConcave()) return true;
    }
    return false;
}

// Contacts with a triangle mesh go through the world's edge-smoothing hook (see mesh_collider.h).
int edgeSmoothingFlag(const btCollisionShape& shape) {
    return shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE ? btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK : 0;
}

// Kinematic flag, gravity, sleeping and swept collision of `rb` as `b` wants them.
void configure(btRigidBody& rb, const Rigidbody& b, const btVector3& gravity) {
    // Flags are cleared before they are set, so this serves both a new body and one switching
    // between kinematic and dynamic; other flags are left as they were.
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    // Without this flag Bullet would give the body the world's gravity when it joins, overriding
    // the zero set below.
    int bodyFlags = rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!b.useGravity()) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    rb.setFlags(bodyFlags);
    rb.setGravity(b.useGravity() ? gravity : btVector3(0, 0, 0));
    // Forced because a plain setActivationState() does not leave DISABLE_DEACTIVATION, so a body
    // switched back from kinematic would never sleep again.
    rb.forceActivationState(b.isKinematic() || b.isChassis() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    if (b.isKinematic()) {
        // A threshold of 0 turns the sweep off, which also clears what an earlier dynamic state
        // had set.
        rb.setCcdMotionThreshold(0.0f);
        return;
    }
    // Fast bodies sweep a sphere inside their smallest extent, so they cannot pass through thin boxes.
    btVector3 lo, hi;
    rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    const float smallest = std::min({extent.x(), extent.y(), extent.z()});
    // Bounds of 1 by 0.2 by 2 give a threshold of 0.1 and a radius of 0.08: the sweep starts once
    // a step moves the body more than half its thinnest side, and the sphere fits inside that
    // side.
    rb.setCcdMotionThreshold(smallest * 0.5f);
    rb.setCcdSweptSphereRadius(smallest * 0.4f);
}

}  // namespace

// Only queues the collider; it joins Bullet in the next flush(). colliders_ lets the destructor
// detach it.
void PhysicsWorld::enlist(Collider& c) {
    c.world_ = this;
    colliders_.push_back(&c);
    markDirty(c);
}

void PhysicsWorld::enlist(Rigidbody& b) {
    b.world_ = this;
    rigidbodies_.push_back(&b);
    markDirty(b);
}

void PhysicsWorld::markDirty(Collider& c) {
    // The flag means the collider is already in the queue, so repeated marks cost one pass.
    // processCollider() clears it first, so a mark made during that work queues it again.
    if (c.dirty_) return;
    c.dirty_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsWorld::markDirty(Rigidbody& b) {
    if (b.dirty_) return;
    b.dirty_ = true;
    dirtyBodies_.push_back(&b);
}

// Takes the collider out but leaves it enlisted, with world_ set, so it can be marked dirty later;
// forget() ends that too.
void PhysicsWorld::withdraw(Collider& c) {
    std::erase(dirtyColliders_, &c);
    c.dirty_ = false;
    if (c.entry_) eraseEntry(c.entry_);
    if (Rigidbody* owner = c.owner_) {
        if (PhysicsEntry* e = owner->entry_) {
            // The Bullet body keeps the old shape until its rebuild, so for a while `parts` is
            // shorter than the compound. Queries that use both call flush() first.
            std::erase(e->parts, &c);
            if (e->collider == &c) e->collider = e->parts.empty() ? nullptr : e->parts.front();
        }
        // A volume is not part of the body's shape, so losing one needs no rebuild.
        if (!c.isTrigger_) markDirty(*owner);
    }
    c.owner_ = nullptr;
    c.inBody_ = false;
}

void PhysicsWorld::withdraw(Rigidbody& b) {
    if (auto* drawn = engine_.find<DrawInterpolation>()) drawn->forget(b);
    std::erase(dirtyBodies_, &b);
    b.dirty_ = false;
    if (PhysicsEntry* e = b.entry_) {
        // Released colliders are queued again, to become static or join a body further up; hidden
        // ones are not.
        for (Collider* c : e->parts) {
            c->owner_ = nullptr;
            c->inBody_ = false;
            if (c->isActiveAndEnabled()) markDirty(*c);
        }
        // Gathered first, because eraseEntry() changes entries_ while it would be walked.
        std::vector<PhysicsEntry*> followers;
        for (auto& t : entries_)
            if (t->kind == Kind::Trigger && t->body == &b) followers.push_back(t.get());
        for (PhysicsEntry* t : followers) {
            // Read before eraseEntry() frees the entry that holds it.
            Collider* c = t->collider;
            c->owner_ = nullptr;
            eraseEntry(t);
            if (c->isActiveAndEnabled()) markDirty(*c);
        }
        eraseEntry(e);
    }
    // rebuildBody() starts from these, so a body shown again later begins at rest.
    b.velocity_ = vec3(0.0f);
    b.angularVelocity_ = vec3(0.0f);
}

// The destructor walks colliders_, so a collider about to go must leave that list or be left
// dangling in it.
void PhysicsWorld::forget(Collider& c) {
    withdraw(c);
    std::erase(colliders_, &c);
    c.world_ = nullptr;
}

void PhysicsWorld::forget(Rigidbody& b) {
    withdraw(b);
    std::erase(rigidbodies_, &b);
    b.world_ = nullptr;
}

void PhysicsWorld::flush() {
    // Colliders go first because they mark their owners dirty. A rebuild may in turn release
    // colliders, which the next round places. The limit of 8 rounds stops endless re-marking;
    // whatever is left stays queued for the next flush().
    for (int round = 0; round < 8 && (!dirtyColliders_.empty() || !dirtyBodies_.empty()); ++round) {
        // Takes the whole queue, so marks made while processing go into a new vector and not the
        // one being walked.
        const auto colliders = std::exchange(dirtyColliders_, {});
        for (Collider* c : colliders) processCollider(*c);
        const auto bodies = std::exchange(dirtyBodies_, {});
        for (Rigidbody* b : bodies) rebuildBody(*b);
    }
}

// The nearest active body wins, starting on the collider's own object. Hidden bodies are passed
// over, so a collider below one may belong to a body further up.
Rigidbody* PhysicsWorld::ownerOf(const Collider& c) const {
    for (GameObject* o = &c.gameObject(); o; o = o->parent())
        if (auto* b = o->getComponent<Rigidbody>(); b && b->world_ == this && b->isActiveAndEnabled()) return b;
    return nullptr;
}

// The downward counterpart of ownerOf(). Both must use the same test for a body, or a collider
// could be claimed by one and not found by the other.
void PhysicsWorld::gatherColliders(GameObject& go, bool root, std::vector<Collider*>& out) const {
    if (!go.activeInHierarchy()) return;
    // An active body further down owns everything below it, so the descent ends there.
    if (!root)
        if (auto* b = go.getComponent<Rigidbody>(); b && b->world_ == this && b->isActiveAndEnabled()) return;
    // The object's own colliders come before those of its children, so the body's first collider,
    // which sets friction and receives events, is the one highest up on the first branch.
    for (const auto& comp : go.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this && c->isActiveAndEnabled()) out.push_back(c);
    for (GameObject* child : go.children()) gatherColliders(*child, false, out);
}

void PhysicsWorld::processCollider(Collider& c) {
    c.dirty_ = false;
    if (c.world_ != this) return;
    const bool wanted = c.isActiveAndEnabled();
    Rigidbody* owner = wanted ? ownerOf(c) : nullptr;
    // Also true when there is no owner any more. The old body is rebuilt without this shape, and
    // since the collider is already gone from its parts, that rebuild does not queue it again.
    if (c.owner_ && c.owner_ != owner) {
        if (PhysicsEntry* e = c.owner_->entry_) std::erase(e->parts, &c);
        markDirty(*c.owner_);
        c.owner_ = nullptr;
        c.inBody_ = false;
    }
    // A hidden collider keeps no entry; one that was part of a body has just been released above.
    if (!wanted) {
        if (c.entry_) eraseEntry(c.entry_);
        return;
    }
    if (owner) {
        markDirty(*owner);  // its rebuild places the collider
        return;
    }
    buildColliderEntry(c, nullptr);
}

// Keeps the body's entry and only replaces its Bullet object. The serial stays the same, so
// overlaps that last through a rebuild go on as stays instead of starting again with an enter.
void PhysicsWorld::rebuildBody(Rigidbody& b) {
    b.dirty_ = false;
    if (b.world_ != this) return;
    if (!b.isActiveAndEnabled()) {
        withdraw(b);
        return;
    }
    PhysicsEntry* e = b.entry_;
    vec3 v = b.velocity_, w = b.angularVelocity_;
    std::vector<Collider*> oldParts;
    if (e) {
        // A moving body keeps its current speed through the rebuild, for example when a collider
        // is added. In other cases the velocity stored in the component is used.
        if (e->inBullet && !e->bullet->isStaticOrKinematicObject()) {
            const auto* rb = static_cast<const btRigidBody*>(e->bullet.get());
            v = toGlm(rb->getLinearVelocity());
            w = toGlm(rb->getAngularVelocity());
        }
        // Must come before buildBodyObject(), which frees the old object while Bullet would still
        // point to it.
        removeFromBullet(*e);
        b.bullet_ = nullptr;
        oldParts = e->parts;
    }
    std::vector<Collider*> found, solids, volumes;
    gatherColliders(b.gameObject(), true, found);
    for (Collider* c : found) (c->isTrigger_ ? volumes : solids).push_back(c);

    // Colliders that are no longer part of this body find their new place in the next round.
    for (Collider* c : oldParts)
        if (std::find(solids.begin(), solids.end(), c) == solids.end()) {
            // Cleared only if still ours, as another body may have claimed the collider already.
            if (c->owner_ == &b) c->owner_ = nullptr;
            c->inBody_ = false;
            markDirty(*c);
        }
    // Volumes that moved away or became solid. They are gathered first because erasing changes
    // entries_.
    std::vector<PhysicsEntry*> staleVolumes;
    for (auto& t : entries_)
        if (t->kind == Kind::Trigger && t->body == &b && std::find(volumes.begin(), volumes.end(), t->collider) == volumes.end())
            staleVolumes.push_back(t.get());
    for (PhysicsEntry* t : staleVolumes) {
        Collider* c = t->collider;
        c->owner_ = nullptr;
        eraseEntry(t);
        markDirty(*c);
    }

    for (Collider* c : solids) {
        // A collider that stood alone or was a volume until now would otherwise be in the world
        // twice.
        if (c->entry_) eraseEntry(c->entry_);
        c->owner_ = &b;
        c->inBody_ = false;
    }
    if (!e) {
        e = &newEntry(static_cast<int>(Kind::Body));
        e->body = &b;
        b.entry_ = e;
    }
    e->object = &b.gameObject();
    // The same order as the shapes built from it, which raycast() relies on to name the collider
    // it hit.
    e->parts = solids;
    e->collider = solids.empty() ? nullptr : solids.front();
    const bool built = buildBodyObject(*e, b, solids, v, w);
    for (Collider* c : solids) c->inBody_ = built;
    // Volumes follow the body only while it is in the world. If it could not be built their
    // entries go, but the owner stays set and a later successful rebuild makes them again.
    for (Collider* c : volumes) {
        c->owner_ = &b;
        if (built)
            buildColliderEntry(*c, &b);
        else if (c->entry_)
            eraseEntry(c->entry_);
    }
}

// Builds or rebuilds the entry of a collider with a Bullet object of its own: static, or a volume.
// `follow` is the body a volume moves with, nullptr when it stands alone. False means the reason
// was logged and no entry is left.
bool PhysicsWorld::buildColliderEntry(Collider& c, Rigidbody* follow) {
    const vec3 scale = c.transform().lossyScale();
    ColliderShape shape;
    if (!positiveScale(scale))
        shape = ColliderShape::failed("has a zero or negative scale " + describe(scale));
    else
        shape = c.makeShape(scale, *this, false);
    if (!shape.shape) {
        engine_.log().error(c.gameObject().path() + ": " + c.className() + " " + shape.error + "; it is left out of the physics world");
        // The earlier entry goes as well, so no outdated shape stays in the world.
        if (c.entry_) eraseEntry(c.entry_);
        return false;
    }
    const Kind kind = c.isTrigger_ ? Kind::Trigger : Kind::Static;
    PhysicsEntry* e = c.entry_;
    // A change between solid and volume gets a new serial, so overlaps recorded for the old role
    // do not carry over.
    if (e && e->kind != kind) {
        eraseEntry(e);
        e = nullptr;
    }
    if (!e) {
        e = &newEntry(static_cast<int>(kind));
        e->collider = &c;
        c.entry_ = e;
    }
    // Bullet holds raw pointers, so the object leaves the world before it is freed, and it is
    // freed before the shapes it points to.
    removeFromBullet(*e);
    e->bullet.reset();
    e->compound.reset();
    e->shapes.clear();
    e->object = &c.gameObject();
    e->body = follow;
    // The center is scaled with the object: (0, 1, 0) at scale 2 lies 2 metres from the object's
    // origin.
    e->offset = btTransform(btQuaternion::getIdentity(), toBt(c.center_ * scale));
    // Taken before the move below; the shape itself stays where it is on the heap and the entry
    // becomes its owner.
    btCollisionShape* raw = shape.shape.get();
    e->shapes.push_back(std::move(shape));
    std::unique_ptr<btCollisionObject> object;
    if (kind == Kind::Trigger)
        object = std::make_unique<btGhostObject>();
    else
        object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(raw);
    // CF_NO_CONTACT_RESPONSE lets Bullet find a volume's contacts, which touching() reads, without
    // pushing anything.
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (kind == Kind::Trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0) |
                              edgeSmoothingFlag(*raw));
    object->setFriction(c.friction_);
    object->setRestitution(c.restitution_);
    object->setUserPointer(e);
    e->bullet = std::move(object);
    e->group = kind == Kind::Trigger ? collision::kSensor : collision::kStatic;
    const Transform& t = c.transform();
    // Placed before joining, so Bullet computes the first bounds at the right spot.
    placeAt(*e, t.position(), t.rotation());
    addToBullet(*e);
    return true;
}

// The entry must be out of Bullet already. On false it holds no Bullet object and no shapes, but
// it still exists and the body can be rebuilt once its values are corrected.
bool PhysicsWorld::buildBodyObject(PhysicsEntry& e, Rigidbody& b, const std::vector<Collider*>& parts, vec3 v, vec3 w) {
    e.bullet.reset();
    e.compound.reset();
    e.shapes.clear();
    const bool dynamic = !b.isKinematic_;
    const std::string where = b.gameObject().path();
    // The negated test catches NaN, and isfinite() catches infinity. A kinematic body may have any
    // mass, as it is built with 0.
    if (dynamic && !(b.mass_ > 0.0f && std::isfinite(b.mass_))) {
        engine_.log().error(where + ": Rigidbody has mass " + describe(b.mass_) +
                            "; a dynamic body needs a mass above 0, so it is left out of the physics world");
        return false;
    }
    const Transform& bt = b.transform();
    e.offset = btTransform(btQuaternion::getIdentity(), toBt(b.centerOfMass_ * bt.lossyScale()));
    const btTransform bodyWorld = toBt(bt.position(), bt.rotation()) * e.offset;
    // Bullet measures shapes from the center of mass, so collider poses are converted from world
    // space into that frame.
    const btTransform toBodyLocal = bodyWorld.inverse();
    std::vector<btTransform> locals;
    for (Collider* c : parts) {
        const vec3 scale = c->transform().lossyScale();
        ColliderShape s;
        if (!positiveScale(scale))
            s = ColliderShape::failed("has a zero or negative scale " + describe(scale));
        else
            s = c->makeShape(scale, *this, dynamic);
        if (!s.shape) {
            engine_.log().error(c->gameObject().path() + ": " + c->className() + " " + s.error + "; " + where +
                                " is left out of the physics world");
            // One bad collider keeps the whole body out, so it never runs with part of its shape;
            // the shapes made so far are dropped.
            e.shapes.clear();
            return false;
        }
        const Transform& ct = c->transform();
        // With an unrotated body at (5, 0, 0) and center of mass (0, 1, 0), a collider centered at
        // (5, 3, 0) gets the local position (0, 2, 0).
        locals.push_back(toBodyLocal * toBt(ct.position(), ct.rotation()) * btTransform(btQuaternion::getIdentity(), toBt(c->center_ * scale)));
        e.shapes.push_back(std::move(s));
    }
    btCollisionShape* root = nullptr;
    if (e.shapes.empty()) {
        // A body without colliders still needs a shape; this one touches nothing, yet the body can
        // move and fall.
        e.shapes.push_back(ColliderShape::made(std::make_unique<btEmptyShape>()));
        root = e.shapes.front().shape.get();
    } else if (e.shapes.size() == 1 && isIdentity(locals.front())) {
        root = e.shapes.front().shape.get();
    } else {
        e.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(e.shapes.size()));
        for (size_t i = 0; i < e.shapes.size(); ++i) e.compound->addChildShape(locals[i], e.shapes[i].shape.get());
        root = e.compound.get();
    }
    // Bullet treats mass 0 as immovable, which a kinematic body needs.
    const float mass = dynamic ? b.mass_ : 0.0f;
    // No motion state is given; poses are copied by placeAt() and writeBack() instead.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, root, dynamic ? localInertia(*root, mass) : btVector3(0, 0, 0));
    info.m_startWorldTransform = bodyWorld;
    // Bullet has one friction and one restitution per object, so the first collider decides for
    // the whole body.
    info.m_friction = parts.empty() ? 0.6f : parts.front()->friction_;
    info.m_restitution = parts.empty() ? 0.0f : parts.front()->restitution_;
    info.m_linearDamping = dampingOf(b.drag_);
    info.m_angularDamping = dampingOf(b.angularDrag_);
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setUserPointer(&e);
    // Before addToBullet(), because Bullet reads the kinematic and gravity flags when the body
    // joins.
    configure(*rb, b, world_->getGravity());
    rb->setCollisionFlags(rb->getCollisionFlags() | edgeSmoothingFlag(*root));
    if (dynamic) {
        rb->setLinearVelocity(toBt(v));
        rb->setAngularVelocity(toBt(w));
    }
    e.group = groupOf(b);
    // Noted as seen, so the first syncBeforeStep() does not take the starting pose for a move by
    // code.
    e.lastPosition = bt.position();
    e.lastRotation = bt.rotation();
    // Set before the body joins, so a listener told of it finds the pointer in place.
    b.bullet_ = rb.get();
    e.bullet = std::move(rb);
    addToBullet(e);
    return true;
}

// Changes the existing Bullet body in place where it can, keeping its shapes. The entry and serial
// stay, so running overlaps continue.
void PhysicsWorld::switchKinematic(Rigidbody& b) {
    PhysicsEntry* e = b.entry_;
    if (!e || !e->inBullet) {
        markDirty(b);
        return;
    }
    auto* rb = static_cast<btRigidBody*>(e->bullet.get());
    // rebuildBody() takes its velocity from here or from the Bullet body, so both are cleared
    // before either path goes on.
    b.velocity_ = vec3(0.0f);
    b.angularVelocity_ = vec3(0.0f);
    const bool dynamic = !b.isKinematic_;
    if (dynamic && (!(b.mass_ > 0.0f) || hasConcave(*rb->getCollisionShape()))) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        markDirty(b);  // a full rebuild reports the mass or makes the mesh parts convex
        return;
    }
    // Group and mask are fixed when a body joins, so it has to leave and join again to change
    // them.
    removeFromBullet(*e);
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    const float mass = dynamic ? b.mass_ : 0.0f;
    // Inertia is computed only for a dynamic body; concave shapes were sent to a rebuild above, as
    // Bullet cannot give them a usable one.
    rb->setMassProps(mass, dynamic ? localInertia(*rb->getCollisionShape(), mass) : btVector3(0, 0, 0));
    rb->updateInertiaTensor();
    configure(*rb, b, world_->getGravity());
    rb->setCenterOfMassTransform(rb->getWorldTransform());
    rb->setInterpolationWorldTransform(rb->getWorldTransform());  // no made-up velocity from an old frame
    e->group = groupOf(b);
    addToBullet(*e);
}

}  // namespace eng
