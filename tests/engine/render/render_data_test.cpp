/*
 * Feeds JSON to the loaders and checks that a bad value is refused with a DataError naming the
 * exact key and the reason. Mesh and material records go straight through readRecord, while
 * particle fields take the longer way through SceneLoader and an engine that knows the component
 * class. Values on or inside the limits are read as well, so that a check grown too strict also
 * fails.
 */
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/render/mesh_desc.h"
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts that size a mesh, and texture names that would open files outside the assets, are refused
// at their key with the range or the reason.
TEST(MeshDescData, CountsAndTextureNamesOutOfBoundsAreErrorsAtTheirKey) {
    // One point in the literal and 64 from the loop make 65, one past the limit. The string must
    // outlive the table below, which keeps only its c_str() pointer.
    std::string longProfile = R"({"kind": "lathe", "profile": [[1, 0])";
    for (int i = 1; i < 65; ++i) longProfile += ", [1, " + std::to_string(i) + "]";
    longProfile += "]}";
    // `location` must match in full, but `problem` is only a part of the message, so a row can
    // quote just the range.
    const struct {
        const char* name;
        const char* mesh;
        const char* material;
        const char* location;
        const char* problem;
    } cases[] = {
        {"segments at the int limit", R"({"kind": "cylinder", "segments": 2147483647})", "{}", "/mesh/segments",
         "'segments' is 2147483647, out of range: allowed 3 to 256"},
        {"segments beyond an int", R"({"kind": "sphere", "segments": 1e12})", "{}", "/mesh/segments", "expected an integer"},
        {"too few segments", R"({"kind": "cylinder", "segments": 2})", "{}", "/mesh/segments", "allowed 3 to 256"},
        {"negative rings", R"({"kind": "sphere", "rings": -5})", "{}", "/mesh/rings", "allowed 2 to 256"},
        {"more banks than points", R"({"kind": "ribbon", "path": [[0, 0, 0], [0, 0, 1]], "bank": [1, 2, 3]})", "{}", "/mesh/bank",
         "allowed 0 to 2"},
        {"a lathe's jitter past half", R"({"kind": "lathe", "profile": [[1, 0], [0, 1]], "jitter": 0.8})", "{}", "/mesh/jitter",
         "allowed 0 to 0.5"},
        {"a lathe's profile of 65 points", longProfile.c_str(), "{}", "/mesh/profile", "allowed 0 to 64"},
        {"a radius beyond a float", R"({"kind": "sphere", "radius": 1e300})", "{}", "/mesh/radius", "out of range"},
        {"a texture up and out", "{}", R"({"texture": "../../etc/passwd"})", "/material/texture", "(a '..' step out of its folder)"},
        {"a texture by absolute path", "{}", R"({"texture": "/etc/passwd"})", "/material/texture", "(an absolute path)"},
        {"a texture up from a folder", "{}", R"({"texture": "textures/../../x.png"})", "/material/texture", "'..' step"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LoadContext ctx;
        // Fresh records for each case, so nothing read by an earlier row carries over.
        eng::MeshDesc mesh;
        eng::MaterialDesc material;
        try {
            eng::readRecord(eng::json::parse(c.mesh), mesh, ctx, "/mesh");
            eng::readRecord(eng::json::parse(c.material), material, ctx, "/material");
            // Reached only if both reads succeed; the "{}" beside each bad record must therefore
            // read without error.
            ADD_FAILURE() << "read";
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.location(), c.location);
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(MeshDescData, NamesInsideTheAssetsAndBuiltInTexturesAreRead) {
    eng::LoadContext ctx;
    eng::MaterialDesc material;
    // Two dots inside a name, as in "a..b.png", are not a step up; only a whole ".." path part is
    // refused. The name is kept as written, "./" included.
    for (const char* name : {"road", "textures/road.png", "a..b.png", "./x.png"}) {
        EXPECT_NO_THROW(eng::readRecord(eng::json{{"texture", name}}, material, ctx, "/material")) << name;
        EXPECT_EQ(material.texture, name);
    }
    eng::MeshDesc mesh;
    // 256 is the upper limit itself, so the range includes its end.
    EXPECT_NO_THROW(eng::readRecord(eng::json::parse(R"({"kind": "sphere", "segments": 256, "rings": 256})"), mesh, ctx, "/mesh"));
    EXPECT_EQ(mesh.segments, 256);
}

// Particle counts a scene gives are bounded when it loads: a burst of 1e30 would be a loop of
// 2^31 spawns and a rate of 1e30 an overflow of the frame's share.
TEST(ParticleData, RatesAndBurstsOutOfRangeAreErrorsAtTheirKey) {
    eng::Engine engine(eng::EngineDef{"", "", false});
    // Must come before the loads: the documents name the component by this string in "type".
    engine.classes().add<eng::ParticleSystem>("ParticleSystem");
    // The first message shows 1.00000002e+30 because the value is held as a float, and that is the
    // nearest float to 1e30 at nine digits.
    const struct {
        const char* fields;
        const char* location;
        const char* problem;
    } cases[] = {
        {R"("burst": 1e30)", "/objects/0/components/0/burst", "'burst' is 1.00000002e+30, out of range: allowed 0 to 10000"},
        {R"("rate": 1e30)", "/objects/0/components/0/rate", "allowed -1 to 10000"},
        {R"("burst": -3)", "/objects/0/components/0/burst", "allowed 0 to 10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // The fields land in the first component of the first object, hence the
        // /objects/0/components/0 prefix in the expected locations.
        const std::string doc = std::string(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", )") + c.fields + "}]}]}";
        try {
            eng::SceneLoader(engine).buildScene(eng::json::parse(doc));
            ADD_FAILURE() << "loaded";
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.location(), c.location);
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
    // Uses the engine that has just refused three documents, so a failed load must not stop a
    // later good one. The rate sits exactly on its upper limit.
    EXPECT_NO_THROW(eng::SceneLoader(engine).buildScene(eng::json::parse(
        R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "rate": 10000, "burst": 40}]}]})")));
}

}  // namespace
