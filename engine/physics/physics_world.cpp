/*
 * Drives a Bullet world in step with the engine and answers ray, sweep and overlap queries on it.
 * Entries live in one vector sorted by serial; bodies_ and triggers_ are caches of it that
 * refreshLists() rebuilds, so it must run after flush() and before the step stages that walk them.
 * Poses travel both ways through each entry's offset and last seen placement, which tell a move
 * made by code from one made by Bullet. Bullet objects carry their entry as user pointer, leading
 * hits and overlaps back to engine objects. Trigger events carry serials, not pointers, because
 * callbacks may erase entries.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/draw_interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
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

// %g needs at most 12 characters for a float, as in -1.17549e-38, so three of them with
// punctuation take 42 and fit the buffer.
std::string describe(vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

// Whether the narrowphase of this step found `a` and `b` interpenetrating. The world's own
// dispatcher already built the pair's manifolds, so a trigger costs no second narrowphase.
bool touching(btOverlappingPairCache& cache, btCollisionObject& a, btCollisionObject& b, btManifoldArray& scratch) {
    // A pair exists only while the two bounding boxes overlap, and it has no algorithm until the
    // dispatcher has processed it; either way there is no contact to look at.
    btBroadphasePair* pair = cache.findPair(a.getBroadphaseHandle(), b.getBroadphaseHandle());
    if (!pair || !pair->m_algorithm) return false;
    // getAllContactManifolds() appends, so the previous pair's manifolds must go first; resize(0)
    // keeps the storage for reuse.
    scratch.resize(0);
    pair->m_algorithm->getAllContactManifolds(scratch);
    // Bullet also keeps points of shapes that are close but still apart. A point at 0.01 is such a
    // near miss, one at -0.01 counts, and exactly 0 does not.
    for (int m = 0; m < scratch.size(); ++m)
        for (int p = 0; p < scratch[m]->getNumContacts(); ++p)
            if (scratch[m]->getContactPoint(p).getDistance() < 0.0f) return true;
    return false;
}

// The nearest hit among the groups of `mask`; remembers which child of a compound shape it was.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int groups) : ClosestRayResultCallback(from, to), mask(groups) {}
    // Replaces Bullet's two-way filter: only the object's group is tested, so its own collision
    // mask cannot hide it from the ray.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return (proxy->m_collisionFilterGroup & mask) != 0; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet puts the child index in m_triangleIndex. Bullet reports only
        // hits no farther than the nearest so far, so overwriting child each time leaves it
        // matching the final hit.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int mask;
    int child = -1;
};

// Bullet's contact-added hook, called for objects flagged CF_CUSTOM_MATERIAL_CALLBACK (the triangle
// meshes): a contact near an edge between two triangles takes a normal within the angle the two
// triangles make, not the edge's own. Bullet puts the triangle second in a convex-concave pair.
bool smoothInternalEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* other, int, int, const btCollisionObjectWrapper* triangle,
                         int partId, int index) {
    btAdjustInternalEdgeContacts(cp, triangle, other, partId, index);
    return false;  // Bullet ignores the result
}

}  // namespace

// An empty shape has no inertia of its own to calculate, so a body without colliders gets a tenth
// of its mass on each axis: mass 20 gives 2, 2, 2. Without it the body could not be turned by
// torques.
btVector3 localInertia(const btCollisionShape& shape, float mass) {
    if (shape.getShapeType() == EMPTY_SHAPE_PROXYTYPE) return btVector3(1, 1, 1) * (0.1f * mass);
    btVector3 inertia(0, 0, 0);
    shape.calculateLocalInertia(mass, inertia);
    return inertia;
}

PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsWorldDef def) : engine_(engine), def_(std::move(def)) {
    // A default-constructed def supplies the fallbacks, so the default values are written only in
    // the struct.
    const PhysicsWorldDef defaults;
    if (!finite(def_.gravity)) {
        engine_.log().error("PhysicsWorldDef.gravity " + describe(def_.gravity) + " is not finite; using " + describe(defaults.gravity));
        def_.gravity = defaults.gravity;
    }
    if (def_.solverIterations < 1 || def_.solverIterations > 100) {
        engine_.log().error("PhysicsWorldDef.solverIterations " + std::to_string(def_.solverIterations) + " is outside 1 to 100; using " +
                            std::to_string(defaults.solverIterations));
        def_.solverIterations = defaults.solverIterations;
    }
    // Each part takes raw pointers to the ones made before it. The members are declared in the
    // same order, so destruction runs backwards and the world goes before what it uses.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    ghostPairs_ = std::make_unique<btGhostPairCallback>();
    // Must be installed before a ghost object joins: this callback fills the ghosts' overlap
    // lists, and without it collectOverlaps() would find them empty.
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairs_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(toBt(def_.gravity));
    // Static objects never move on their own; their bounds are refreshed only when we move them.
    world_->setForceUpdateAllAabbs(false);
    world_->getSolverInfo().m_numIterations = def_.solverIterations;
    // The hook is process-wide in Bullet; every world sets the same function, which keeps no state.
    gContactAddedCallback = smoothInternalEdges;
}

PhysicsWorld::~PhysicsWorld() {
    // Runs while the entries still point to their bodies, since listeners are told of the removal,
    // and while world_ still exists to remove from.
    for (auto& e : entries_) removeFromBullet(*e);
    // Components may outlive the world, so each pointer back into it is cleared. The dirty flags
    // go too, because the queues they stand for end here.
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
        c->entry_ = nullptr;
        c->owner_ = nullptr;
        c->inBody_ = false;
        c->dirty_ = false;
    }
    for (Rigidbody* b : rigidbodies_) {
        b->world_ = nullptr;
        b->entry_ = nullptr;
        b->bullet_ = nullptr;
        b->dirty_ = false;
    }
    entries_.clear();
}


// ---- entries ----------------------------------------------------------------------------------

PhysicsEntry& PhysicsWorld::newEntry(int kind) {
    // Serials only grow and new entries go to the end, which keeps entries_ sorted for
    // findEntry(). The kind comes as an int because the header only forward-declares PhysicsEntry
    // and cannot name its nested enum. The returned reference stays valid when the vector grows,
    // as the entries are on the heap.
    auto e = std::make_unique<PhysicsEntry>();
    e->kind = static_cast<Kind>(kind);
    e->serial = nextSerial_++;
    entries_.push_back(std::move(e));
    listsDirty_ = true;
    return *entries_.back();
}

// Binary search by serial; returns nullptr once the entry is erased. With serials 1, 3 and 7, a
// search for 4 stops at 7 and fails the equality test. Serials are not reused, so an old event
// cannot match a newer entry.
PhysicsEntry* PhysicsWorld::findEntry(uint64_t serial) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), serial,
                               [](const std::unique_ptr<PhysicsEntry>& e, uint64_t s) { return e->serial < s; });
    return it != entries_.end() && (*it)->serial == serial ? it->get() : nullptr;
}

void PhysicsWorld::addToBullet(PhysicsEntry& e) {
    // Does nothing for an entry already in Bullet or one whose object could not be built.
    if (e.inBullet || !e.bullet) return;
    if (e.kind == Kind::Body) {
        auto* rb = static_cast<btRigidBody*>(e.bullet.get());
        world_->addRigidBody(rb, e.group, collision::maskOf(e.group));
        e.inBullet = true;
        listsDirty_ = true;
        // Told after the body has joined; removeFromBullet() tells the listener before the body
        // leaves, so in both calls the body is in the Bullet world.
        if (e.body && e.body->listener_) e.body->listener_->bodyAdded(*e.body, *rb);
        return;
    }
    world_->addCollisionObject(e.bullet.get(), e.group, collision::maskOf(e.group));
    // Asleep, Bullet skips their bounds in every step; we refresh them when we move them.
    e.bullet->setActivationState(ISLAND_SLEEPING);
    e.inBullet = true;
    listsDirty_ = true;
}

// Takes the object out but keeps it alive in the entry, so switchKinematic() can change it and add
// it again.
void PhysicsWorld::removeFromBullet(PhysicsEntry& e) {
    if (!e.inBullet) return;
    if (e.kind == Kind::Body) {
        auto* rb = static_cast<btRigidBody*>(e.bullet.get());
        if (e.body && e.body->listener_) e.body->listener_->bodyRemoving(*e.body, *rb);
        world_->removeRigidBody(rb);
    } else {
        world_->removeCollisionObject(e.bullet.get());
    }
    e.inBullet = false;
    listsDirty_ = true;
    // Bullet leaves bodies asleep on what was taken from under them; wake them so they fall.
    if (e.kind == Kind::Trigger || (e.kind == Kind::Body && !e.bullet->isStaticOrKinematicObject())) return;
    // Reached when a static collider or a static or kinematic body leaves. Every dynamic body is
    // woken, without a search for those that rested on it.
    for (auto& other : entries_)
        if (other->kind == Kind::Body && other->inBullet && !other->bullet->isStaticOrKinematicObject()) other->bullet->activate(true);
}

// Frees the entry, so `e` dangles afterwards; callers that still need its collider read it first.
// Forgetting the serial in the tracker ends its overlaps without an exit event.
void PhysicsWorld::eraseEntry(PhysicsEntry* e) {
    removeFromBullet(*e);
    tracker_.forget(e->serial);
    if (e->kind == Kind::Body) {
        if (e->body) {
            e->body->entry_ = nullptr;
            e->body->bullet_ = nullptr;
        }
    } else if (e->collider) {
        e->collider->entry_ = nullptr;
    }
    std::erase_if(entries_, [e](const std::unique_ptr<PhysicsEntry>& p) { return p.get() == e; });
    // bodies_ and triggers_ may hold the freed pointer until refreshLists() runs, so they must not
    // be walked before that.
    listsDirty_ = true;
}

// Walks entries_ in order, so both lists are in serial order too. Static colliders go into
// neither, and entries without a place in Bullet are left out.
void PhysicsWorld::refreshLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    bodies_.clear();
    triggers_.clear();
    for (auto& e : entries_) {
        if (!e->inBullet) continue;
        if (e->kind == Kind::Body) bodies_.push_back(e.get());
        if (e->kind == Kind::Trigger) triggers_.push_back(e.get());
    }
}

// ---- stepping ---------------------------------------------------------------------------------

void PhysicsWorld::placeAt(PhysicsEntry& e, vec3 position, quat rotation) {
    // Remembered as already seen, so the next syncBeforeStep() does not take this placement for
    // another move.
    e.lastPosition = position;
    e.lastRotation = rotation;
    // The offset leads from the object's frame to the Bullet object's, which sits at the center of
    // mass or the collider's center. An unrotated object at (0, 2, 0) with offset (0, 1, 0) puts
    // the Bullet object at (0, 3, 0).
    const btTransform world = toBt(position, rotation) * e.offset;
    if (e.kind == Kind::Body) {
        auto* rb = static_cast<btRigidBody*>(e.bullet.get());
        // A placed body gains no velocity from the move (Bullet would make one up for a kinematic
        // body): what rides on it is carried as its child instead, and twice would be once too often.
        rb->setCenterOfMassTransform(world);
        // For a kinematic body the call above keeps the old pose here, and Bullet derives velocity
        // from the difference between the two; making them equal gives zero.
        rb->setInterpolationWorldTransform(world);
        // A sleeping body is not simulated, so one moved into the air would hang there.
        if (!rb->isStaticOrKinematicObject()) rb->activate(true);
    } else {
        e.bullet->setWorldTransform(world);
    }
    // Bullet refreshes no bounds of sleeping objects here, so a move has to do it. While an entry
    // is being built it is not in Bullet yet, and joining computes the bounds.
    if (e.inBullet) world_->updateSingleAabb(e.bullet.get());
}

// Exact comparison is enough because writeBack() stores what the transform itself returns, so only
// a move made since then differs. Volumes are followed only if they belong to a body; free ones
// wait for syncTransforms().
void PhysicsWorld::syncBeforeStep() {
    auto follow = [this](PhysicsEntry& e) {
        const Transform& t = e.object->transform();
        const vec3 p = t.position();
        const quat q = t.rotation();
        if (p != e.lastPosition || q != e.lastRotation) {
            placeAt(e, p, q);
            e.placedByCode = true;
        }
    };
    for (PhysicsEntry* e : bodies_) follow(*e);
    for (PhysicsEntry* e : triggers_)
        if (e->body) follow(*e);
}

// Runs after syncBeforeStep() and before the simulation, so listeners see this step's placement
// and forces they apply act in this step.
void PhysicsWorld::callListeners(float dt) {
    for (PhysicsEntry* e : bodies_)
        if (e->body && e->body->listener_) e->body->listener_->beforeStep(*e->body, *static_cast<btRigidBody*>(e->bullet.get()), dt);
}

void PhysicsWorld::writeBack() {
    for (PhysicsEntry* e : bodies_) {
        const auto* rb = static_cast<const btRigidBody*>(e->bullet.get());
        // Bullet has not moved these: static and kinematic bodies follow their transforms, and
        // sleeping ones stand still.
        if (rb->isStaticOrKinematicObject() || !rb->isActive()) continue;
        // Undoes the offset of placeAt(): a Bullet frame at (0, 3, 0) with offset (0, 1, 0) gives
        // an object at (0, 2, 0).
        const btTransform frame = rb->getWorldTransform() * e->offset.inverse();
        Transform& t = e->object->transform();
        t.setPositionAndRotation(toGlm(frame.getOrigin()), toGlm(frame.getRotation()));
        // Read back from the transform, not copied from `frame`: rounding on the way in would
        // otherwise look like a move by code in the next step and wake the body.
        e->lastPosition = t.position();
        e->lastRotation = t.rotation();
    }
}

void PhysicsWorld::recordDrawnPoses() {
    auto* drawn = engine_.find<DrawInterpolation>();
    for (PhysicsEntry* e : bodies_) {
        if (drawn && e->body) {
            const auto* rb = static_cast<const btRigidBody*>(e->bullet.get());
            const Transform& t = e->object->transform();
            // A kinematic body is moved by code every step: that is its motion, not a jump.
            drawn->record(*e->body, {t.position(), t.rotation()}, e->placedByCode && !rb->isKinematicObject(), steps_);
        }
        // Cleared even when nothing is recorded, so a placement from this step cannot mark a later
        // step as a jump.
        e->placedByCode = false;
    }
}

void PhysicsWorld::collectOverlaps(std::vector<OverlapPair>& out) {
    out.clear();
    btOverlappingPairCache& cache = *world_->getPairCache();
    btManifoldArray scratch;
    for (PhysicsEntry* t : triggers_) {
        auto* ghost = static_cast<btGhostObject*>(t->bullet.get());
        // The ghost's list holds objects whose bounding boxes overlap the volume's; touching()
        // then keeps only real penetration.
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
            btCollisionObject* o = ghost->getOverlappingObject(i);
            const auto* other = static_cast<const PhysicsEntry*>(o->getUserPointer());
            // Volumes report bodies only, not static colliders or other volumes. A body with three
            // colliders is one Bullet object, so it gives one pair.
            if (!other || other->kind != Kind::Body) continue;
            if (touching(cache, *ghost, *o, scratch)) out.push_back({t->serial, other->serial});
        }
    }
}

void PhysicsWorld::deliver(const TriggerEvent& ev) {
    // Looked up anew for each event, since a callback of an earlier event may have erased either
    // entry.
    PhysicsEntry* volume = findEntry(ev.pair.trigger);
    PhysicsEntry* visitor = findEntry(ev.pair.other);
    if (!volume || !visitor || !volume->collider || !visitor->collider) return;
    // The arrays are crossed: side 0 tells the body's object about the volume's collider, side 1
    // tells the volume's object about the body's.
    GameObject* objects[2] = {visitor->object, volume->object};
    Collider* others[2] = {volume->collider, visitor->collider};
    for (int side = 0; side < 2; ++side) {
        GameObject& go = *objects[side];
        Collider& other = *others[side];
        // Components that a callback adds do not get this event, as the count is taken first; the
        // second bound in the loop covers components that a callback removes.
        const size_t n = go.components().size();
        for (size_t i = 0; i < n && i < go.components().size(); ++i) {
            // A callback may hide either party; what is gone reports nothing more.
            if (findEntry(ev.pair.trigger) != volume || findEntry(ev.pair.other) != visitor) return;
            Component& c = *go.components()[i];
            if (!c.isActiveAndEnabled()) continue;
            switch (ev.kind) {
                case TriggerEvent::Kind::Enter: engine_.guard(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); }); break;
                case TriggerEvent::Kind::Stay: engine_.guard(c, "OnTriggerStay", [&] { c.OnTriggerStay(other); }); break;
                case TriggerEvent::Kind::Exit: engine_.guard(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); }); break;
            }
        }
    }
}

void PhysicsWorld::fixedStep(float dt) {
    // Written as a negation so that NaN is turned away too.
    if (!(dt > 0.0f)) return;
    flush();
    refreshLists();
    syncBeforeStep();
    callListeners(dt);
    // No substeps: the engine's fixed step is the simulation step.
    world_->stepSimulation(dt, 0, dt);
    writeBack();
    ++steps_;
    recordDrawnPoses();
    // Costs nothing while listsDirty_ is clear; otherwise it gives collectOverlaps() a current
    // list of volumes.
    refreshLists();
    collectOverlaps(overlapScratch_);
    // Delivered from a copy: a callback may reach back into the world and its tracker.
    eventScratch_ = tracker_.update(overlapScratch_);
    for (const TriggerEvent& ev : eventScratch_) deliver(ev);
}

void PhysicsWorld::syncTransforms() {
    flush();
    for (auto& e : entries_) {
        // Bodies and the volumes that follow them are left to syncBeforeStep(). The rest are
        // placed without a comparison, moved or not.
        if (e->kind == Kind::Body || e->body || !e->inBullet) continue;
        const Transform& t = e->object->transform();
        placeAt(*e, t.position(), t.rotation());
    }
}

// ---- queries ----------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(vec3 origin, vec3 direction, float maxDistance, bool hitTriggers) {
    // Turns away NaN as well, and a zero direction, which could not be normalized below.
    if (!(maxDistance > 0.0f) || !(glm::length(direction) > 0.0f)) return std::nullopt;
    flush();
    const btVector3 from = toBt(origin), to = toBt(origin + glm::normalize(direction) * maxDistance);
    RayCallback cb(from, to, collision::kSolid | (hitTriggers ? collision::kSensor : 0));
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    // The fraction runs along the whole ray: 0.25 with a maxDistance of 40 is a hit at 10 metres.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    if (const auto* e = static_cast<const PhysicsEntry*>(cb.m_collisionObject->getUserPointer())) {
        hit.collider = e->collider;
        if (e->kind == Kind::Body) {
            hit.rigidbody = e->body;
            // The child index also indexes `parts`, because buildBodyObject() adds the shapes in
            // that order. Otherwise the body's first collider stands as the answer.
            if (e->compound && cb.child >= 0 && static_cast<size_t>(cb.child) < e->parts.size() &&
                !e->compound->getChildShape(cb.child)->isConcave())
                hit.collider = e->parts[static_cast<size_t>(cb.child)];
        }
    }
    return hit;
}

std::optional<float> PhysicsWorld::sphereCast(vec3 origin, vec3 direction, float maxDistance, float radius, int groups) {
    if (!(maxDistance > 0.0f) || !(radius > 0.0f) || !(glm::length(direction) > 0.0f)) return std::nullopt;
    flush();
    const btVector3 from = toBt(origin), to = toBt(origin + glm::normalize(direction) * maxDistance);
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        Callback(const btVector3& a, const btVector3& b, int m) : ClosestConvexResultCallback(a, b), mask(m) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return (proxy->m_collisionFilterGroup & mask) != 0; }
        int mask;
    } cb(from, to, groups);
    btSphereShape sphere(radius);
    btTransform start, end;
    // btTransform's default constructor sets nothing. Identity at both ends makes the sweep a pure
    // shift.
    start.setIdentity();
    end.setIdentity();
    start.setOrigin(from);
    end.setOrigin(to);
    world_->convexSweepTest(&sphere, start, end, cb);
    if (!cb.hasHit()) return std::nullopt;
    // The distance the sphere's center travels: a fraction of 0.5 over 8 metres gives 4.
    return cb.m_closestHitFraction * maxDistance;
}

// Reads the pairs kept from the last step and tests nothing anew. A solid part of a body has no
// entry of its own and a free collider has no owner, so passing one as `volume` or `other` gives
// false.
bool PhysicsWorld::overlapping(const Collider& volume, const Collider& other) const {
    const PhysicsEntry* t = volume.entry_;
    const PhysicsEntry* o = other.owner_ ? other.owner_->entry_ : nullptr;
    return t && o && tracker_.overlapping({t->serial, o->serial});
}

PhysicsWorld* physicsWorldFor(Component& c) {
    if (auto* world = c.engine().find<PhysicsWorld>()) return world;
    Log& log = c.engine().log();
    // The searched text is part of the message below, so the log itself remembers that the error
    // was reported; change the two together.
    if (!log.contains("no PhysicsWorld"))
        log.error(c.gameObject().path() + ": " + c.className() + " finds no PhysicsWorld in this engine; colliders and bodies stay out of physics");
    return nullptr;
}

}  // namespace eng
