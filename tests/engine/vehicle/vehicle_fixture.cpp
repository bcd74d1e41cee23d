/*
 * Sets up a driving world in one engine and advances it by hand, so that a test lays ground, puts
 * a car on it, gives input and reads the result. The ground must be there before spawnCar, which
 * runs the settling steps itself. drive works through the `car` pointer that spawnCar stores, so
 * it needs a car first. Simulated time passes only in step.
 */
#include "tests/engine/vehicle/vehicle_fixture.h"

#include <cmath>

#include "engine/physics/mesh_collider.h"

namespace eng::test {

VehicleTest::VehicleTest()
    : engine(EngineDef{.assetsDir = TARVOLT_SOURCE_DIR "/tests/engine/vehicle/data", .dataDir = "", .echoLog = false}),
      world(engine.provide(std::make_unique<PhysicsWorld>(engine))),
      controls(engine.provide(std::make_unique<VehicleControls>(engine))) {
    registerPhysicsComponents(engine.classes());
    registerVehicleComponents(engine.classes());
}

VehicleController& VehicleTest::spawnCar(vec3 position, int settleSteps, const std::string& name) {
    GameObject& go = engine.resources().require(name);
    go.transform().setPosition(position);
    car = go.getComponent<VehicleController>();
    step(settleSteps);
    return *car;
}

GameObject& VehicleTest::road(float z0, float z1, float topY, float width, float x) {
    // Tiles of at most 20 m, as tracks are built; Bullet's ray and box tests lose precision on huge boxes.
    GameObject& go = engine.scene().createObject("Road");
    // At least one tile, all of equal length: -20 to 40 gives 3 of 20 m, 183 to 500 gives 16 of
    // about 19.8 m.
    const int tiles = std::max(1, static_cast<int>(std::ceil((z1 - z0) / 20.0f)));
    const float length = (z1 - z0) / static_cast<float>(tiles);
    for (int i = 0; i < tiles; ++i) {
        GameObject& tile = engine.scene().createObject("Tile" + std::to_string(i), &go);
        // The box is 1 m thick, so its centre sits half a metre down to bring the top face to
        // topY.
        tile.transform().setPosition({x, topY - 0.5f, z0 + length * (static_cast<float>(i) + 0.5f)});
        tile.addComponent<BoxCollider>().setSize({width, 1.0f, length});
    }
    return go;
}

GameObject& VehicleTest::ramp(float z0, float z1, float topY, float rise, float width) {
    GameObject& go = engine.scene().createObject("Ramp");
    const float h = width * 0.5f;
    // This index order winds both triangles so that their normals point up, towards the wheels.
    go.addComponent<MeshCollider>().setMesh(
        {{{-h, topY, z0}, {h, topY, z0}, {h, topY + rise, z1}, {-h, topY + rise, z1}}, {0, 2, 1, 0, 3, 2}});
    return go;
}

void VehicleTest::step(int frames) {
    for (int i = 0; i < frames; ++i) engine.runFrame(Time::kFixedDeltaTime);
}

void VehicleTest::drive(float throttle, float steer, bool handbrake, bool boost) {
    car->setInputOverride(DriveInput{throttle, steer, handbrake, boost});
}

void VehicleTest::holdKey(Key k, bool down) {
    engine.input().queue({down ? InputEvent::Kind::Press : InputEvent::Kind::Release, k, {}});
}

}  // namespace eng::test
