// The physics world of one engine context: a Bullet discrete dynamics world (Dbvt broadphase) with
// the engine's rigid bodies, colliders and trigger volumes. Added by whoever creates the engine:
//   engine.provide(std::make_unique<PhysicsWorld>(engine, PhysicsWorldDef{}));
// Each fixed step (after FixedUpdate): colliders and bodies that changed join, kinematic bodies and
// moved dynamic ones take their transforms' placement, body listeners act (BodyListener::beforeStep),
// Bullet steps once by exactly dt, dynamic bodies are written back to their transforms, then trigger
// events are delivered (never inside Bullet).
//
// Trigger events: for each trigger volume and body that overlap, OnTriggerEnter in the first step,
// OnTriggerStay in every later step, OnTriggerExit in the first step without the overlap. Within a
// step all enters come first, then stays, then exits. Each event goes to every active component of
// the body's object (with the volume's collider), then of the volume's object (with the body's first
// collider). An object that is hidden or destroyed leaves the world at once: its overlaps end with
// no exit event, and events of the step still waiting for it are dropped.
//
// Static colliders and trigger volumes are placed when they join and then never re-read (Bullet does
// not refresh their bounds either); an object moved by code needs a kinematic Rigidbody, or a call
// of syncTransforms() after the move.
//
// Contacts with triangle meshes are smoothed over the edges between their triangles through
// Bullet's contact-added hook (gContactAddedCallback), a process-wide value: every world sets it to
// the same stateless function, and nothing else may set it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/service.h"
#include "engine/physics/trigger_tracker.h"
#include "engine/physics/triangle_mesh.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;
class btSequentialImpulseConstraintSolver;
class btTransform;

namespace eng {

class Collider;
class Component;
class Engine;
class GameObject;
class Rigidbody;
struct PhysicsEntry;

struct PhysicsWorldDef {
    vec3 gravity{0.0f, -9.81f, 0.0f};  // metres per second squared
    int solverIterations = 10;         // constraint solver passes per step, 1 to 100
    MeshProvider meshProvider;         // triangles for mesh colliders that carry none of their own
};

struct RaycastHit {
    Collider* collider = nullptr;    // the collider hit
    Rigidbody* rigidbody = nullptr;  // the body it belongs to; nullptr for a static collider or a volume
    vec3 point{0.0f};                // world position, metres
    vec3 normal{0.0f};               // surface normal at `point`, unit length
    float distance = 0.0f;           // metres from the ray's origin
};

class PhysicsWorld : public Service {
public:
    // Out-of-range values of `def` are logged once and replaced by the defaults.
    PhysicsWorld(Engine& engine, PhysicsWorldDef def = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsWorldDef& def() const { return def_; }
    Engine& engine() const { return engine_; }

    void fixedStep(float dt) override;  // dt in seconds of game time; 0 or less does nothing

    // Lets colliders and bodies that changed since the last step join now; steps and queries do it first.
    void flush();
    // Re-reads the placement of every static collider and trigger volume.
    void syncTransforms();

    // The nearest collider along the ray (unit `direction`), trigger volumes only if asked.
    std::optional<RaycastHit> raycast(vec3 origin, vec3 direction, float maxDistance, bool hitTriggers = false);
    // How far a sphere of `radius` metres moves from `origin` along `direction` before it touches a
    // collider of the collision groups `groups` (a mask of collision::Group); nothing when it runs
    // the whole `maxDistance` free. A sphere that starts inside a collider does not see it.
    std::optional<float> sphereCast(vec3 origin, vec3 direction, float maxDistance, float radius, int groups);
    // Whether `volume` and the body that `other` is part of overlapped in the last step.
    bool overlapping(const Collider& volume, const Collider& other) const;

    long long steps() const { return steps_; }     // fixed steps taken
    size_t memberCount() const { return entries_.size(); }  // static colliders, volumes and bodies
    btDiscreteDynamicsWorld& bullet() { return *world_; }

    // Bookkeeping of the physics components (their OnEnable, OnDisable, OnDestroy and setters).
    void enlist(Collider& c);
    void enlist(Rigidbody& b);
    void withdraw(Collider& c);
    void withdraw(Rigidbody& b);
    void forget(Collider& c);
    void forget(Rigidbody& b);
    void markDirty(Collider& c);
    void markDirty(Rigidbody& b);
    void switchKinematic(Rigidbody& b);  // the body's kinematic flag changed while it is in the world

private:
    void processCollider(Collider& c);
    void rebuildBody(Rigidbody& b);
    bool buildColliderEntry(Collider& c, Rigidbody* follow);
    bool buildBodyObject(PhysicsEntry& e, Rigidbody& b, const std::vector<Collider*>& parts, vec3 v, vec3 w);
    void gatherColliders(GameObject& go, bool root, std::vector<Collider*>& out) const;
    Rigidbody* ownerOf(const Collider& c) const;
    PhysicsEntry& newEntry(int kind);
    void addToBullet(PhysicsEntry& e);
    void removeFromBullet(PhysicsEntry& e);
    void eraseEntry(PhysicsEntry* e);
    PhysicsEntry* findEntry(uint64_t serial) const;
    void refreshLists();
    void placeAt(PhysicsEntry& e, vec3 position, quat rotation);
    void syncBeforeStep();
    void callListeners(float dt);
    void writeBack();
    void recordDrawnPoses();  // for drawing between steps (draw_interpolation.h)
    void collectOverlaps(std::vector<OverlapPair>& out);
    void deliver(const TriggerEvent& ev);

    Engine& engine_;
    PhysicsWorldDef def_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btGhostPairCallback> ghostPairs_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<PhysicsEntry>> entries_;  // in serial order
    uint64_t nextSerial_ = 1;
    bool listsDirty_ = true;
    std::vector<PhysicsEntry*> bodies_;    // Body entries in the Bullet world
    std::vector<PhysicsEntry*> triggers_;  // Trigger entries in the Bullet world
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Collider*> colliders_;  // every enlisted collider, for the world's own end
    std::vector<Rigidbody*> rigidbodies_;
    TriggerTracker tracker_;
    std::vector<OverlapPair> overlapScratch_;
    std::vector<TriggerEvent> eventScratch_;  // this step's events as delivered
    long long steps_ = 0;
};

// The engine's physics world for a collider or body that is shown; without one, nullptr and one
// error line for the whole engine (objects then stay out of physics).
PhysicsWorld* physicsWorldFor(Component& c);

}  // namespace eng
