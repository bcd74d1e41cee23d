// Data records of meshes and materials as scene files write them: a procedural mesh by kind and
// size, and a material by colour and texture name. Resolved to GPU handles by the RenderSystem.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace eng {

struct MeshDesc {
    std::string kind = "box";        // "box", "cylinder", "sphere", "lathe", "ribbon" or "cloud"
    vec3 size{1.0f};                 // box edges, metres
    float radius = 0.5f;             // cylinder, sphere, cloud
    float height = 1.0f;             // cylinder
    int segments = 24;               // cylinder, sphere, lathe; kMinSegments to kMaxSegments
    int rings = 12;                  // sphere; kMinRings to kMaxRings
    std::vector<vec3> path;          // ribbon centre line, metres; at most kMaxPathPoints
    std::vector<float> bank;         // ribbon roll per path point, degrees; at most one per point
    float width = 8.0f;              // ribbon
    float thickness = 0.6f;          // ribbon
    float uvScale = 0.1f;            // ribbon texture repeats per metre
    std::vector<vec2> profile;       // lathe: (radius, height) points from the bottom up, metres; 2 to kMaxProfilePoints
    float jitter = 0.0f;             // lathe: share by which each point's radius varies, 0 to kMaxJitter
    int seed = 1;                    // cloud lobes, lathe jitter
    int lobes = 5;                   // cloud: spheres merged into it; kMinLobes to kMaxLobes
    int lobeSegments = 12;           // cloud: segments round each lobe; kMinSegments to kMaxSegments
    float flatten = 0.6f;            // cloud: height over width, below 1 squashed, above 1 stretched

    static void reflect(RecordReflect<MeshDesc>& r) {
        r.field("kind", &MeshDesc::kind)
            .field("size", &MeshDesc::size)
            .field("radius", &MeshDesc::radius)
            .field("height", &MeshDesc::height)
            .field("segments", &MeshDesc::segments)
            .field("rings", &MeshDesc::rings)
            .field("path", &MeshDesc::path)
            .field("bank", &MeshDesc::bank)
            .field("width", &MeshDesc::width)
            .field("thickness", &MeshDesc::thickness)
            .field("uvScale", &MeshDesc::uvScale)
            .field("profile", &MeshDesc::profile)
            .field("jitter", &MeshDesc::jitter)
            .field("seed", &MeshDesc::seed)
            .field("lobes", &MeshDesc::lobes)
            .field("lobeSegments", &MeshDesc::lobeSegments)
            .field("flatten", &MeshDesc::flatten);
    }
    // A text that equal descriptions share: the key of the mesh cache.
    std::string key() const;
    bool operator==(const MeshDesc&) const = default;

    // The counts that size a mesh's memory and the time to build it.
    static constexpr int kMinSegments = 3, kMaxSegments = 256;
    static constexpr int kMinRings = 2, kMaxRings = 256;
    static constexpr int kMinLobes = 1, kMaxLobes = 32;
    static constexpr int kMaxPathPoints = 10000;
    static constexpr int kMaxProfilePoints = 64;
    static constexpr float kMaxJitter = 0.5f;
    // A count outside its range is a DataError at its key (called by readRecord).
    static void check(const MeshDesc& d, const std::string& where);
};

struct MaterialDesc {
    Color color;                      // base colour
    Color emissive{0, 0, 0, 1};       // glow added after lighting
    float shininess = 32.0f;
    float specular = 0.25f;
    std::string texture;              // "", "checker", "road", "stripes", or a file inside the assets folder

    static void reflect(RecordReflect<MaterialDesc>& r) {
        r.field("color", &MaterialDesc::color)
            .field("emissive", &MaterialDesc::emissive)
            .field("shininess", &MaterialDesc::shininess)
            .field("specular", &MaterialDesc::specular)
            .field("texture", &MaterialDesc::texture);
    }
    bool operator==(const MaterialDesc&) const = default;
    // A texture file named outside the assets folder is a DataError at its key (called by readRecord).
    static void check(const MaterialDesc& d, const std::string& where);
};

}  // namespace eng
