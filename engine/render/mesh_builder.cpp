/*
 * Picks a builder by the record's kind and hands it the fields that kind uses, directly or through
 * a definition struct. The tests run from top to bottom and a match returns at once. A record that
 * matches none, or a ribbon that is too long, sets the error text and still yields a box.
 */
#include "engine/render/mesh_builder.h"

#include "engine/render/procedural_mesh.h"

namespace eng {

MeshData buildMeshData(const MeshDesc& desc, std::string& error) {
    error.clear();
    if (desc.kind == "box") return makeBox(desc.size);
    if (desc.kind == "cylinder") return makeCylinder(desc.radius, desc.height, desc.segments);
    if (desc.kind == "sphere") return makeSphere(desc.radius, desc.rings, desc.segments);
    if (desc.kind == "lathe" && desc.profile.size() >= 2) {
        LatheDef def;
        def.profile = desc.profile;
        def.segments = desc.segments;
        def.jitter = desc.jitter;
        def.seed = static_cast<uint32_t>(desc.seed);
        return makeLathe(def);
    }
    if (desc.kind == "cloud") {
        CloudPuffDef def;
        def.radius = desc.radius;
        def.seed = static_cast<uint32_t>(desc.seed);
        def.lobes = desc.lobes;
        def.lobeSegments = desc.lobeSegments;
        def.flatten = desc.flatten;
        return makeCloudPuff(def);
    }
    // Must come before the test for two or more points, which a path this long would also pass.
    if (desc.kind == "ribbon" && desc.path.size() > kMaxRibbonPoints) {
        error = "ribbon has " + std::to_string(desc.path.size()) + " path points, more than " + std::to_string(kMaxRibbonPoints);
        return makeBox(vec3(1.0f));
    }
    if (desc.kind == "ribbon" && desc.path.size() >= 2) {
        RibbonDef def;
        def.path = desc.path;
        def.bankDegrees = desc.bank;
        // Evens the banks out to one per path point: four points with banks 10, 20 get 10, 20, 20,
        // 20, and an empty list becomes zeros.
        def.bankDegrees.resize(desc.path.size(), desc.bank.empty() ? 0.0f : desc.bank.back());
        def.width = desc.width;
        def.thickness = desc.thickness;
        def.uvScale = desc.uvScale;
        return makeRibbon(def);
    }
    error = "mesh kind '" + desc.kind + "' is unknown or incomplete";
    return makeBox(vec3(1.0f));
}

}  // namespace eng
