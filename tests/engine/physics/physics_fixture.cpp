/*
 * Sets up an engine that owns a physics world, and builds test scenes from small helpers that
 * stack on each other: staticBox and volume go through object and box. Recorders made by record
 * write into the fixture's events list, step advances the engine, and count searches that list
 * afterwards.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace eng::test {

void TriggerRecorder::note(const char* what, Collider& c) {
    // Gives lines such as "Zone0 enter Crate3 @57"; without a list the event is dropped.
    if (out)
        out->push_back(gameObject().name() + " " + what + " " + c.gameObject().name() + " @" +
                       std::to_string(engine().get<PhysicsWorld>().steps()));
}

// The world is created from the engine, so engine must stay declared before world in the class.
PhysicsTest::PhysicsTest()
    : engine(EngineDef{.assetsDir = TARVOLT_SOURCE_DIR "/tests/engine/physics/data", .dataDir = "", .echoLog = false}),
      world(engine.provide(std::make_unique<PhysicsWorld>(engine))) {
    registerPhysicsComponents(engine.classes());
    engine.classes().add<TriggerRecorder>("TriggerRecorder");
}

GameObject& PhysicsTest::object(const std::string& name, vec3 position, GameObject* parent) {
    GameObject& go = engine.scene().createObject(name, parent);
    // Sets the world position, also for a child: a part at (1, 2, 0) under a car at (0, 2, 0) sits
    // 1 m beside it.
    go.transform().setPosition(position);
    return go;
}

BoxCollider& PhysicsTest::box(GameObject& go, vec3 size, bool trigger) {
    auto& b = go.addComponent<BoxCollider>();
    b.setSize(size);
    b.setTrigger(trigger);
    return b;
}

GameObject& PhysicsTest::staticBox(const std::string& name, vec3 position, vec3 size) {
    GameObject& go = object(name, position);
    box(go, size);
    return go;
}

GameObject& PhysicsTest::volume(const std::string& name, vec3 position, vec3 size) {
    GameObject& go = object(name, position);
    box(go, size, true);
    record(go);
    return go;
}

Rigidbody& PhysicsTest::ball(const std::string& name, vec3 position, vec3 velocity) {
    GameObject& go = object(name, position);
    go.addComponent<SphereCollider>().setRadius(0.5f);
    auto& rb = go.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setVelocity(velocity);
    record(go);
    return rb;
}

TriggerRecorder& PhysicsTest::record(GameObject& go) {
    auto& r = go.addComponent<TriggerRecorder>();
    r.out = &events;
    return r;
}

void PhysicsTest::step(int frames) {
    // Each frame lasts one fixed time step, so frames and physics steps go together.
    for (int i = 0; i < frames; ++i) engine.runFrame(Time::kFixedDeltaTime);
}

int PhysicsTest::count(const std::string& needle) const {
    int n = 0;
    // Counts matching entries, not matches: an entry holding the needle twice counts once. Object
    // names are searched too.
    for (const auto& e : events)
        if (e.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace eng::test
