// The physics benchmark's scene (one vehicle, 500 static track boxes, 100 trigger volumes) driven by
// the vehicle package's controller: the median cost of one fixed step (its FixedUpdate and the
// world's step) and of a whole headless frame, in µs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_components.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_controls.h"

#include "track_bench_scene.h"

namespace {

using namespace eng;

struct Level {
    Engine engine{EngineDef{.assetsDir = "", .dataDir = "", .echoLog = false}};
    PhysicsWorld& world = engine.provide(std::make_unique<PhysicsWorld>(engine));
    VehicleController* car = nullptr;

    Level() {
        engine.provide(std::make_unique<VehicleControls>(engine));
        registerPhysicsComponents(engine.classes());
        registerVehicleComponents(engine.classes());
        buildTrack(engine.scene());
        GameObject& go = buildChassis(engine.scene());
        car = &go.addComponent<VehicleController>();
        car->setInputOverride(DriveInput{1.0f, 0.0f, false, false});
        for (int i = 0; i < 100; ++i) engine.runFrame(Time::kFixedDeltaTime);
    }
};

// Keeps the car in the middle of the track, as a driver would over five kilometres.
void keepLane(VehicleController& car) {
    const Transform& t = car.transform();
    const float heading = std::atan2(t.forward().x, t.forward().z);
    car.setInputOverride(DriveInput{1.0f, std::clamp(-0.3f * t.position().x - 8.0f * heading, -1.0f, 1.0f), false, false});
}

void BM_VehicleFixedStep(benchmark::State& state) {
    Level level;
    timeSteps(state, level.car->gameObject(), [&] {
        keepLane(*level.car);
        level.car->FixedUpdate();
        level.world.fixedStep(Time::kFixedDeltaTime);
    });
    state.counters["kmh"] = level.car->speedKmh();
    state.counters["wheels"] = level.car->wheelsOnGround();
}
BENCHMARK(BM_VehicleFixedStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_VehicleFrame(benchmark::State& state) {
    Level level;
    timeSteps(state, level.car->gameObject(), [&] {
        keepLane(*level.car);
        level.engine.runFrame(Time::kFixedDeltaTime);
    });
    state.counters["kmh"] = level.car->speedKmh();
    state.counters["wheels"] = level.car->wheelsOnGround();
}
BENCHMARK(BM_VehicleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
