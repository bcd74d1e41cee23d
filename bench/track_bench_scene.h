// The track scene both physics benchmarks time: 500 static track tiles in a line (or the same road
// as one triangle mesh, as the levels' road ribbons are), 100 coin volumes along them and a chassis
// body; with the timing loop that reports the median step.
#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace eng;

constexpr int kTiles = 500;
constexpr int kVolumes = 100;
constexpr float kTileLength = 10.0f;  // metres

// 500 track tiles in a line and 100 coin volumes along them.
void buildTrack(Scene& scene) {
    GameObject& track = scene.createObject("Track");
    for (int i = 0; i < kTiles; ++i) {
        GameObject& tile = scene.createObject("Tile" + std::to_string(i), &track);
        tile.transform().setPosition({0, -0.5f, kTileLength * (static_cast<float>(i) + 0.5f)});
        tile.addComponent<BoxCollider>().setSize({8, 1, kTileLength});
    }
    for (int i = 0; i < kVolumes; ++i) {
        GameObject& coin = scene.createObject("Coin" + std::to_string(i));
        coin.setTag("Coin");
        coin.transform().setPosition({0, 1, 30.0f + 48.0f * static_cast<float>(i)});
        auto& box = coin.addComponent<BoxCollider>();
        box.setSize({2, 2, 2});
        box.setTrigger(true);
    }
}

// The road of buildTrack as one static triangle mesh, top and sides, a cross-section every 3 m.
[[maybe_unused]] void buildMeshTrack(Scene& scene) {
    constexpr float kSpacing = 3.0f, kHalfWidth = 4.0f, kThick = 1.0f;
    const int sections = static_cast<int>(kTileLength * kTiles / kSpacing) + 1;
    TriangleMesh mesh;
    for (int i = 0; i < sections; ++i) {
        const float z = kSpacing * static_cast<float>(i);
        for (vec3 corner : {vec3(-kHalfWidth, -kThick, z), vec3(-kHalfWidth, 0, z), vec3(kHalfWidth, 0, z), vec3(kHalfWidth, -kThick, z)})
            mesh.vertices.push_back(corner);
    }
    for (uint32_t i = 0; i + 1 < static_cast<uint32_t>(sections); ++i)
        for (uint32_t side = 0; side < 3; ++side) {  // left side, top, right side
            const uint32_t a = 4 * i + side, b = a + 1, c = a + 4, d = b + 4;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    scene.createObject("Road").addComponent<MeshCollider>().setMesh(mesh);
}

GameObject& buildChassis(Scene& scene) {
    GameObject& go = scene.createObject("Car");
    go.transform().setPosition({0, 0.5f, 5});
    auto& rb = go.addComponent<Rigidbody>();
    rb.setMass(1500.0f);
    rb.setCenterOfMass({0, 0.35f, 0});
    auto& chassis = go.addComponent<BoxCollider>();
    chassis.setSize({1.8f, 0.6f, 4.2f});
    chassis.setCenter({0, 0.6f, 0});
    return go;
}

bool nearTheEnd(const GameObject& car) { return car.transform().position().z > kTileLength * kTiles - 100.0f; }

void restart(GameObject& car) {
    car.getComponent<Rigidbody>()->setVelocity(vec3(0.0f));
    car.getComponent<Rigidbody>()->setAngularVelocity(vec3(0.0f));
    car.transform().setPositionAndRotation({0, 0.5f, 5}, quat(1, 0, 0, 0));
}

void reportMedian(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
}

// Times `step` once per iteration, moving the car back to the start before it runs out of track.
template <class Step>
void timeSteps(benchmark::State& state, GameObject& car, Step&& step) {
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        if (nearTheEnd(car)) {
            state.PauseTiming();
            restart(car);
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        step();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    reportMedian(state, micros);
}

}  // namespace
