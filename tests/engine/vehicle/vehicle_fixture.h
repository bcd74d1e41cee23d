// A headless engine with physics, the vehicle package and the test car, and tracks built of boxes.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/drive_camera.h"
#include "engine/vehicle/vehicle_components.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_controls.h"

namespace eng::test {

class VehicleTest : public ::testing::Test {
protected:
    VehicleTest();

    // The test car (or another template of data/templates), settled on the ground after `settleSteps` steps.
    VehicleController& spawnCar(vec3 position = {0, 0.5f, 0}, int settleSteps = 40, const std::string& name = "TestCar");
    // A straight box road along +z: `width` metres wide, its top at `topY`, from z0 to z1.
    GameObject& road(float z0, float z1, float topY = 0.0f, float width = 8.0f, float x = 0.0f);
    // A wedge from z0 to z1 rising from `topY` by `rise` metres, as a triangle mesh.
    GameObject& ramp(float z0, float z1, float topY, float rise, float width = 8.0f);
    void step(int frames = 1);
    void drive(float throttle, float steer = 0.0f, bool handbrake = false, bool boost = false);
    void holdKey(Key k, bool down);

    Engine engine;
    PhysicsWorld& world;
    VehicleControls& controls;
    VehicleController* car = nullptr;
};

}  // namespace eng::test
