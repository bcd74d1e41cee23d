// Procedural primitives built on the CPU: boxes, cylinders, spheres, cloud puffs, lathed solids
// (a profile turned about the vertical axis: rocks, spires, domes) and ribbons extruded along a
// banked path (track pieces). Free functions; the caller owns the result.
// Every primitive fills normals, uv0 (0..1 per face unless said) and non-overlapping uv1 in 0..1.
#pragma once

#include "engine/render/mesh_data.h"

#include <cstdint>
#include <vector>

namespace eng {

// Centred on the origin; `size` is the full extent in metres per axis. One slot.
MeshData makeBox(glm::vec3 size);

// Axis along +Y, centred on the origin, with caps; `segments` is clamped to at least 3. One slot.
MeshData makeCylinder(float radius, float height, int segments);

// Centred on the origin; `rings` (latitude bands) at least 2, `segments` at least 3. One slot.
MeshData makeSphere(float radius, int rings, int segments);

struct CloudPuffDef {
    float radius = 4.0f;     // metres, of the whole puff
    int lobes = 5;           // spheres merged into one puff, at least 1
    float flatten = 0.6f;    // vertical scale of the puff, 0.05..8 (1 keeps it round; a puff that a
                             // field squashes hard stands taller to start with)
    uint32_t seed = 1;       // places the lobes; equal seeds give equal puffs
    int lobeSegments = 12;   // round each lobe, at least 3; its bands are two thirds of that (at least 2)
};

// A cloud: several overlapping spheres merged into one mesh with one slot.
MeshData makeCloudPuff(const CloudPuffDef& def);

struct LatheDef {
    std::vector<glm::vec2> profile;  // (radius, height) in metres, walked from the bottom up the outside:
                                     // the solid lies towards the axis. A first or last point off the
                                     // axis is closed by a flat cap; a profile that ends where it began
                                     // is a ring and takes no caps
    int segments = 12;               // round the axis, at least 3
    float jitter = 0.0f;             // each ring point's radius varies by up to this share, 0..0.5 (rocks)
    uint32_t seed = 1;               // picks the jitter; equal seeds give equal solids
};

// A lathed solid with flat-shaded faces (one normal per triangle, so few segments read as facets).
// Fewer than two profile points, or a profile on the axis alone, give a 1 m cylinder rather than
// nothing, so callers never draw an empty mesh. One slot.
MeshData makeLathe(const LatheDef& def);

// Material slots of a ribbon, so that the road and its edges can take different materials.
enum RibbonSlot : uint32_t { kRibbonTop = 0, kRibbonSides = 1, kRibbonBottom = 2 };

struct RibbonDef {
    std::vector<glm::vec3> path;      // centre line of the top surface, metres; at least 2 points
    std::vector<float> bankDegrees;   // roll per point about the direction of travel, turning the
                                      // cross-section as an Euler z rotation turns an object facing
                                      // along the path: positive lowers the edge on the left of travel
                                      // (banks into a left turn), negative the right; empty is flat
    std::vector<glm::vec3> ups;       // up per point before banking (loops, corkscrews); empty uses worldUp
    glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
    float width = 8.0f;               // metres, edge to edge
    float thickness = 0.6f;           // metres, top surface to bottom
    float uvScale = 0.1f;             // uv0 repeats per metre along the path; u spans 0..1 across
};

// Top surface (slot 0), both sides and the end caps (slot 1), bottom (slot 2). A path with fewer
// than two distinct points yields a short flat piece rather than nothing, so callers never draw
// an empty mesh; sizes are clamped to at least 1 mm.
MeshData makeRibbon(const RibbonDef& def);

}  // namespace eng
