// The cloud field: the scatter with scripted random draws over a 4 x 2 test map, then the real
// component reading the map's PNG pixel by pixel in a test scene, and the drift.
#include <gtest/gtest.h>

#include <deque>

#include "engine/render/cpu_image.h"
#include "game/scenery/cloud_field.h"
#include "game/scenery/clouds_generator.h"
#include "tests/game/driving/test_scene.h"

namespace gametest {
namespace {

constexpr const char* kTestMap = TARVOLT_SOURCE_DIR "/tests/game/scenery/data/textures/cloud_test_map.png";

// Random draws as a script: each range() takes the next fraction of its interval, index() the next pick.
struct ScriptedRandom {
    std::deque<float> fractions;
    std::deque<int> picks;
    game::CloudRandom random() {
        return {[this](float lo, float hi) {
                    const float f = fractions.empty() ? 1.0f : fractions.front();
                    if (!fractions.empty()) fractions.pop_front();
                    return lo + f * (hi - lo);
                },
                [this](int) {
                    const int p = picks.empty() ? 0 : picks.front();
                    if (!picks.empty()) picks.pop_front();
                    return p;
                }};
    }
};

TEST(CloudField, ThePixelOfASpotAndTheThreshold) {
    const game::CloudFieldDef field{2.0f, {0, 0, 0}, {200, 0, 50}, 1};
    EXPECT_EQ(game::heightMapPixel(100.0f, 25.0f, field, 64, 32), glm::ivec2(32, 16))
        << "x over the full width, z over the full height, though the extents differ";
    EXPECT_EQ(game::heightMapPixel(209.9f, 51.0f, field, 64, 32), glm::ivec2(67, 32)) << "past the edge";
    EXPECT_TRUE(game::placesCloud(0.75f));
    EXPECT_FALSE(game::placesCloud(0.7499f));
}

TEST(CloudField, TheScatterOverTheTestMap) {
    const eng::CpuImage map = eng::CpuImage::load(kTestMap);
    // Extents 8 x 4 over 4 x 2 pixels: a pixel is 2 m square. Density 1: rows step 0.5..1.5, columns 0.2..5.
    const game::CloudFieldDef field{1.0f, {0, 0, 0}, {8, 0, 4}, 2};
    struct Case {
        const char* name;
        std::deque<float> fractions;
        std::deque<int> picks;
        std::vector<game::CloudPlacement> clouds;
    };
    const Case cases[] = {
        {"one row beyond the start, columns one step beyond it; the last column past the end",
         {1.0f, 0.0f, 0.2f, 0.0f, 0.4f, 1.0f, 1.0f, 1.0f},
         {1, 0, 1},
         // Row z 1.5 (pixel row 0): x 0.2, 1.36, 1.56 (pixel 0: blue 0.2); 3.68 (pixel 1: green 0.749, none);
         // 8.68, past the end (pixel 4, repeating to 0). Row z 3 (pixel row 1): x 5, 10, no cloud.
         // Row z 4.5, past the end (pixel row 2, repeating to 0): x 5 (pixel 2: blue 0.4); 10 none.
         {{{0.2f, 150, 1.5f}, {40, 10, 40}, 1},
          {{1.36f, 150, 1.5f}, {40, 10, 40}, 0},
          {{1.56f, 150, 1.5f}, {40, 10, 40}, 1},
          {{8.68f, 150, 1.5f}, {40, 10, 40}, 0},
          {{5.0f, 150, 4.5f}, {80, 10, 80}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom r{c.fractions, c.picks};
        const auto got = game::planCloudField(field, map, r.random());
        ASSERT_EQ(got.size(), c.clouds.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(glm::distance(got[i].position, c.clouds[i].position), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::distance(got[i].scale, c.clouds[i].scale), 0.0f, 0.5f);
            EXPECT_EQ(got[i].templateIndex, c.clouds[i].templateIndex);
        }
    }
}

TEST(CloudField, BlueAndGreenOfEveryPixelAndTheEmptyFields) {
    const eng::CpuImage map = eng::CpuImage::load(kTestMap);
    struct Spot {
        float startX, startZ;  // the field's near corner; its extent stays 8 x 4, so a pixel stays 2 m
        float x, z;            // the first cloud spot, one row step and one column step beyond the corner
        bool cloud;
        float width;
    };
    for (const Spot s : {Spot{0, 0, 0.5f, 0.5f, true, 0.2f * 200}, Spot{0, 0, 2.5f, 0.5f, false, 0},
                         Spot{0, 0, 4.5f, 0.5f, true, 0.4f * 200}, Spot{5, 0, 6.5f, 0.5f, true, 0.0f},
                         Spot{5, 2, 6.5f, 2.5f, true, 200.0f}, Spot{0, 2, 0.5f, 2.5f, false, 0}}) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.z));
        const game::CloudFieldDef field{1.0f, {s.startX, 0, s.startZ}, {s.startX + 8, 0, s.startZ + 4}, 1};
        ScriptedRandom r{{s.z - s.startZ - 0.5f, (s.x - s.startX - 0.2f) / 4.8f}, {}};
        const auto got = game::planCloudField(field, map, r.random());
        const bool first = !got.empty() && std::abs(got[0].position.x - s.x) < 1e-4f && std::abs(got[0].position.z - s.z) < 1e-4f;
        EXPECT_EQ(first, s.cloud);
        if (first) {
            EXPECT_NEAR(got[0].scale.x, s.width, 0.5f);
        }
    }
    ScriptedRandom r;
    EXPECT_TRUE(game::planCloudField({1.0f, {0, 0, 4}, {8, 0, 4}, 1}, map, r.random()).empty()) << "start z not below end z";
    EXPECT_TRUE(game::planCloudField({0.0f, {0, 0, 0}, {8, 0, 4}, 1}, map, r.random()).empty()) << "density 0 would never end";
}

TEST(CloudsGenerator, BuildsTheFieldFromThePngAndDriftsItAlongMinusZ) {
    TestScene s("tests/game/scenery/data/scenes/cloud_field.json");
    s.frames(1);
    const eng::CpuImage map = eng::CpuImage::load(kTestMap);
    auto& field = s.object("Clouds");
    auto& gen = s.component<game::CloudsGenerator>("Clouds");
    ASSERT_GT(gen.cloudCount(), 0);
    ASSERT_EQ(field.children().size(), static_cast<size_t>(gen.cloudCount()));
    EXPECT_EQ(s.logged("info: CloudsGenerator made " + std::to_string(gen.cloudCount()) + " clouds"), 1);
    const game::CloudFieldDef def{0.5f, {0, 0, 0}, {8, 0, 4}, 2};
    std::vector<eng::vec3> made;
    for (eng::GameObject* cloud : field.children()) {
        // The first frame's drift moved the field; a cloud's own place is its local one.
        const eng::vec3 at = cloud->transform().localPosition();
        const glm::ivec2 p = game::heightMapPixel(at.x, at.z, def, map.width(), map.height());
        const eng::vec4 px = map.pixel(p.x, p.y);
        EXPECT_GE(px.g, 0.75f) << at.x << "," << at.z;
        EXPECT_EQ(at.y, 150.0f);
        EXPECT_NEAR(cloud->transform().lossyScale().x, px.b * 200.0f, 1e-3f);
        EXPECT_EQ(cloud->transform().lossyScale().y, 10.0f);
        made.push_back(cloud->transform().position());
    }
    s.frames(499);  // 10 s of game time since the clouds were made, with the first frame's
    EXPECT_NEAR(s.engine().time().time, 10.0, 1e-4);
    for (size_t i = 0; i < made.size(); ++i) {
        const eng::vec3 created = field.children()[i]->transform().localPosition();  // the field stood at the origin
        EXPECT_NEAR(field.children()[i]->transform().position().z, created.z - 1000.0f, 0.01f);
        EXPECT_EQ(field.children()[i]->transform().position().x, made[i].x);
    }
}

TEST(CloudsGenerator, AFieldPlacedBelowATrackBuildsInItsOwnFrameAndHeadlessRunsRepeatIt) {
    const eng::vec3 placed{5.0f, -200.0f, 3.0f};
    std::vector<eng::vec3> first;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        TestScene s("tests/game/scenery/data/scenes/cloud_field.json");
        s.object("Clouds").transform().setPosition(placed);
        s.frames(1);
        const eng::vec3 field = s.object("Clouds").transform().position();
        EXPECT_NEAR(field.z, placed.z - game::CloudsGenerator::kDrift * TestScene::kFrame, 1e-4f) << "the first frame's drift";
        std::vector<eng::vec3> made;
        for (eng::GameObject* cloud : s.object("Clouds").children()) {
            const eng::vec3 local = cloud->transform().localPosition();
            EXPECT_EQ(local.y, 150.0f);
            EXPECT_NEAR(glm::distance(cloud->transform().position(), field + local), 0.0f, 1e-3f);
            made.push_back(local);
        }
        ASSERT_FALSE(made.empty());
        if (run == 0) first = made;
        else EXPECT_EQ(made, first) << "nothing is drawn headless, so the same start gives the same field";
    }
}

TEST(CloudsGenerator, AnEmptyFieldLogsZeroAndABadHeightMapIsOneErrorLine) {
    TestScene s("tests/game/scenery/data/scenes/cloud_field.json");
    s.component<game::CloudsGenerator>("Clouds").StartPos.z = 4.0f;
    s.frames(1);
    EXPECT_EQ(s.logged("info: CloudsGenerator made 0 clouds"), 1);

    TestScene bad("tests/game/scenery/data/scenes/cloud_field.json");
    bad.component<game::CloudsGenerator>("Clouds").HeightMap = "../tests/game/scenery/data/textures/not_an_image.png";
    bad.frames(1);
    int errors = 0;
    for (const auto& l : bad.engine().log().lines()) errors += l.find("not_an_image.png") != std::string::npos;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(bad.object("Clouds").children().empty());
}

}  // namespace
}  // namespace gametest
