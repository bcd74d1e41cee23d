// The cost of one physics step of a level-sized scene: one raycast vehicle driving along a track of
// 500 static boxes (argument 0) or of one triangle mesh (argument 1) past 100 trigger volumes.
// Reports the median of single steps (µs) beside the mean.
// The vehicle here is Bullet's raycast vehicle on the engine's wheel rays, driven at a steady pull;
// vehicle_bench.cpp times the same scene with the vehicle package's controller.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/physics/body_listener.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_raycaster.h"

#include "track_bench_scene.h"

namespace {

using namespace eng;

// Four wheels on the chassis body, pulling until 120 km/h.
class PlainVehicle : public BodyListener {
public:
    explicit PlainVehicle(PhysicsWorld& world) : world_(world) {}
    void bodyAdded(Rigidbody&, btRigidBody& body) override {
        rays_ = std::make_unique<WheelRaycaster>(world_.bullet(), body);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 30.0f;
        tuning.m_suspensionDamping = 4.2f;
        tuning.m_suspensionCompression = 3.0f;
        tuning.m_frictionSlip = 2.4f;
        tuning.m_maxSuspensionForce = 3.0f * 1500.0f * 9.81f;
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &body, rays_.get());
        vehicle_->setCoordinateSystem(0, 1, 2);
        for (float x : {-0.8f, 0.8f})
            for (float z : {1.0f, -1.65f})
                vehicle_->addWheel(btVector3(x, 0.1f, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.36f, tuning, z > 0);
    }
    void bodyRemoving(Rigidbody&, btRigidBody&) override { vehicle_.reset(); }
    void beforeStep(Rigidbody&, btRigidBody& body, float dt) override {
        if (!vehicle_) return;
        const float pull = body.getLinearVelocity().length() < 33.0f ? 2000.0f : 0.0f;
        for (int i = 0; i < 4; ++i) vehicle_->applyEngineForce(pull, i);
        vehicle_->updateVehicle(dt);
    }

private:
    PhysicsWorld& world_;
    std::unique_ptr<WheelRaycaster> rays_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

void BM_FixedStep(benchmark::State& state) {
    Engine engine(EngineDef{.assetsDir = "", .dataDir = "", .echoLog = false});
    PhysicsWorld& world = engine.provide(std::make_unique<PhysicsWorld>(engine));
    registerPhysicsComponents(engine.classes());
    buildTrack(engine.scene());
    if (state.range(0) == 1) {
        engine.scene().require("Track").setActive(false);
        buildMeshTrack(engine.scene());
    }
    GameObject& car = buildChassis(engine.scene());
    PlainVehicle vehicle(world);
    auto& rb = *car.getComponent<Rigidbody>();
    rb.setListener(&vehicle);
    rb.setChassis(true);
    for (int i = 0; i < 100; ++i) world.fixedStep(Time::kFixedDeltaTime);
    timeSteps(state, car, [&] { world.fixedStep(Time::kFixedDeltaTime); });
    state.counters["members"] = static_cast<double>(world.memberCount());
    state.counters["kmh"] = glm::length(rb.velocity()) * 3.6f;
    rb.setListener(nullptr);
}
BENCHMARK(BM_FixedStep)->ArgName("mesh")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
