// Fills a rectangle of the sky with clouds once, on its first frame, and then lets the whole field
// drift along −z at 100 m per second of game time. The height map's green channel says where a
// cloud may stand (0.75 or more), its blue channel how wide it is; the scatter is random, so each
// start gives a different field (except headless, where nothing is drawn and a run must replay the
// same from the same input). Its object is the parent of every cloud: moving it moves the field.
// The field's corners and the clouds' height (150 m) are in that object's frame, which is the world's
// for an object at the origin; a level lowers the object to put its field under the track.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

class CloudsGenerator : public eng::Component {
public:
    static constexpr float kDrift = 100.0f;  // metres per second of game time, along −z

    float Density = 2.0f;                         // spacing unit of the scatter, metres
    std::vector<std::string> Templates;           // cloud templates, picked at random
    eng::vec3 StartPos{0.0f};                     // near corner, metres in the object's frame; x and z are used
    eng::vec3 EndPos{100.0f, 0.0f, 100.0f};       // far corner
    std::string HeightMap;                        // image under the assets, read pixel by pixel (wraps: repeat)

    // Builds the field. A height map that cannot be read, an empty template list or a density at
    // or below 0 is a ContentError: no cloud is made.
    void Start() override;
    void Update() override;  // the drift

    int cloudCount() const { return count_; }  // clouds made by the build

    static void reflect(eng::Reflect<CloudsGenerator>& r);

private:
    static constexpr unsigned kHeadlessSeed = 1;  // a run that draws nothing replays the same from the same input
    int count_ = 0;
    std::mt19937 rng_{std::random_device{}()};
};

}  // namespace game
