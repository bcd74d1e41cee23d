/*
 * Start builds the field once: it checks the settings, loads the height map and gives
 * planCloudField two draws backed by rng_. Each placement in the returned plan becomes an object
 * made from its template and hung under this component's own object. Update then moves that parent
 * alone, and the clouds follow it.
 */
#include "game/scenery/clouds_generator.h"

#include "engine/core/engine.h"
#include "engine/render/cpu_image.h"
#include "engine/render/render_system.h"
#include "game/scenery/cloud_field.h"

namespace game {

void CloudsGenerator::reflect(eng::Reflect<CloudsGenerator>& r) {
    r.field("Density", &CloudsGenerator::Density)
        .field("Templates", &CloudsGenerator::Templates)
        .field("StartPos", &CloudsGenerator::StartPos)
        .field("EndPos", &CloudsGenerator::EndPos)
        .field("HeightMap", &CloudsGenerator::HeightMap);
}

void CloudsGenerator::Start() {
    count_ = 0;
    const CloudFieldDef def{Density, StartPos, EndPos, static_cast<int>(Templates.size())};
    // Corners with no extent in z skip the checks and the image load, so an empty template list is
    // accepted here and the log reports 0 clouds.
    if (StartPos.z < EndPos.z) {
        if (Templates.empty()) throw eng::ContentError("CloudsGenerator has no cloud templates");
        // The negated comparison also rejects a NaN density, which a plain "<= 0" test would let
        // through.
        if (!(Density > 0.0f)) throw eng::ContentError("CloudsGenerator needs a Density above 0");
        const eng::CpuImage map = eng::CpuImage::load(engine().assetPath(HeightMap));
        // Seeding must come before the first draw; a missing render system counts as headless.
        if (const auto* render = engine().find<eng::RenderSystem>(); !render || render->headless()) rng_.seed(kHeadlessSeed);
        // The integer distribution includes both ends, hence n - 1: three templates give 0, 1 or
        // 2.
        const CloudRandom random{
            [this](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); },
            [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }};
        for (const CloudPlacement& c : planCloudField(def, map, random)) {
            eng::GameObject& cloud = engine().resources().require(Templates[static_cast<size_t>(c.templateIndex)]);
            // In the field's own frame: a field placed below a track takes its clouds down with it.
            cloud.setParent(&gameObject(), false);
            cloud.transform().setLocalPosition(c.position);
            cloud.transform().setLocalRotation(eng::quat(1.0f, 0.0f, 0.0f, 0.0f));
            cloud.transform().setLocalScale(c.scale);
            ++count_;
        }
    }
    engine().log().info("CloudsGenerator made " + std::to_string(count_) + " clouds");
}

void CloudsGenerator::Update() {
    // A frame of 0.02 s moves the field 2 m.
    transform().setPosition(transform().position() + eng::vec3(0.0f, 0.0f, -1.0f) * engine().time().deltaTime * kDrift);
}

}  // namespace game
