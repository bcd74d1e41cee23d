// A headless engine with a physics world and the helpers the physics tests build their scenes with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace eng::test {

// Writes every trigger event its object receives to a shared list: "<object> <event> <other> @<step>".
class TriggerRecorder : public Component {
public:
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(Collider& c) override { note("enter", c); }
    void OnTriggerStay(Collider& c) override { note("stay", c); }
    void OnTriggerExit(Collider& c) override { note("exit", c); }

private:
    void note(const char* what, Collider& c);
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest();

    GameObject& object(const std::string& name, vec3 position, GameObject* parent = nullptr);
    BoxCollider& box(GameObject& go, vec3 size, bool trigger = false);
    GameObject& staticBox(const std::string& name, vec3 position, vec3 size);
    GameObject& volume(const std::string& name, vec3 position, vec3 size);
    // A dynamic ball of radius 0.5 m without gravity, moving at `velocity`.
    Rigidbody& ball(const std::string& name, vec3 position, vec3 velocity);
    TriggerRecorder& record(GameObject& go);
    void step(int frames = 1);
    int count(const std::string& needle) const;

    Engine engine;
    PhysicsWorld& world;
    std::vector<std::string> events;
};

}  // namespace eng::test
