// The player's vehicle at level start: the template of the car chosen in the garage, dressed by
// its modification loader from the saved paint and part-swap keys; and the spawner that shows and
// places one of a scene's cars by the level index.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/prefs_store.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/saved_keys.h"
#include "game/level/gameplay_handler.h"
#include "game/level/modification_loader.h"
#include "game/level/vehicle_spawner.h"
#include "game/menu/ui_handler.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

struct DressCase {
    int item;        // selected vehicle of garage category 0
    int paint;       // saved variation of modification 0 (paint); -1 leaves the key absent
    int swap;        // saved variation of modification 1 (parts); -1 leaves the key absent
    const char* shownPart;
    std::vector<const char*> hiddenParts;
};

using LevelVehicle = LevelFixture;

class VehicleDress : public LevelFixture, public testing::WithParamInterface<DressCase> {};

TEST_P(VehicleDress, PaintsEverySlotOfThePaintedPartsAndShowsOnlyTheChosenParts) {
    const DressCase c = GetParam();
    makeEngine();
    prefs().setInt(game::selectedItemKey(0), c.item);
    if (c.paint >= 0) prefs().setInt(game::appliedVariationKey(0, c.item, 0), c.paint);
    if (c.swap >= 0) prefs().setInt(game::appliedVariationKey(0, c.item, 1), c.swap);
    loadLevel(0);
    const std::string car = "Vehicle" + std::to_string(c.item + 1);
    ASSERT_EQ(vehicle().name(), car);
    auto* loader = vehicle().getComponent<game::ModificationLoader>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->modification_Data.mods.at(0).changeMaterial);
    ASSERT_TRUE(loader->modification_Data.mods.at(1).swapParts);

    // Three slots of a colour no variation has, so every slot must be painted by the loader.
    eng::MaterialDesc unpainted;
    unpainted.color = eng::Color{1.0f, 0.0f, 1.0f, 1.0f};
    auto* body = object(car + "/Body").getComponent<eng::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    body->setMaterials({unpainted, unpainted, unpainted});
    frames(1);

    const auto& paint = loader->modification_Data.mods[0].mod_Variations.at(static_cast<size_t>(c.paint < 0 ? 0 : c.paint)).mod_Material;
    ASSERT_NE(paint, unpainted);
    ASSERT_EQ(body->materialCount(), 3u);
    for (const auto& m : body->materials()) EXPECT_EQ(m, paint);
    EXPECT_TRUE(shown(car + "/" + c.shownPart)) << c.shownPart;
    for (const char* part : c.hiddenParts) EXPECT_FALSE(object(car + "/" + part).activeSelf()) << part;
}

INSTANTIATE_TEST_SUITE_P(Garage, VehicleDress,
                         testing::Values(DressCase{0, -1, -1, "Body", {"Spoiler", "RoofRack", "Wing"}},  // a fresh install: stock
                                         DressCase{0, 2, 1, "Spoiler", {"RoofRack", "Wing"}},
                                         DressCase{0, 5, 3, "WheelRL/Tyre/GoldRim", {"Spoiler", "Wing"}},
                                         DressCase{1, 3, 4, "Fin", {"Wing", "Spoiler"}},
                                         DressCase{2, 1, 4, "Wing", {"RoofRack", "LightBar"}},
                                         DressCase{3, 0, 1, "Scoop", {"Wing", "Spoiler"}}),
                         [](const testing::TestParamInfo<DressCase>& info) {
                             std::string part = info.param.shownPart;
                             part = part.substr(part.rfind('/') + 1);
                             return "Vehicle" + std::to_string(info.param.item + 1) + "Shows" + part +
                                    (info.param.paint < 0 ? "FreshInstall" : "Paint" + std::to_string(info.param.paint));
                         });

TEST_F(LevelVehicle, APartInTwoVariationsOfASwapEndsAsTheLaterVariationSays) {
    makeEngine();
    prefs().setInt(game::appliedVariationKey(0, 0, 1), 1);  // Vehicle1 shows its spoiler
    loadLevel(0);
    auto& variations = vehicle().getComponent<game::ModificationLoader>()->modification_Data.mods.at(1).mod_Variations;
    variations.at(0).mod_Meshs.push_back(&object("Vehicle1/Spoiler"));   // also in the earlier variation 0
    variations.at(1).mod_Meshs.push_back(&object("Vehicle1/RoofRack"));  // also in the later variation 2
    frames(1);
    EXPECT_TRUE(object("Vehicle1/Spoiler").activeSelf()) << "hidden by variation 0, shown again by the chosen 1";
    EXPECT_FALSE(object("Vehicle1/RoofRack").activeSelf()) << "shown by the chosen variation, hidden by variation 2";
}

// Saved selections that name no vehicle or variation (a damaged or hand-edited store) must not stop the
// level: each falls back to the first entry with one warning line naming its key.
TEST_F(LevelVehicle, StoredSelectionsThatNameNothingFallBackToTheFirstEntry) {
    struct Case {
        const char* name;
        int item;   // selected vehicle
        int paint;  // applied variation of Vehicle1's paint
        int swap;   // applied variation of Vehicle1's part swap
        int warnings;
    };
    const Case cases[] = {
        {"VehicleOnePastTheLast", 4, 0, 0, 1},
        {"Vehicle99", 99, 0, 0, 1},
        {"VehicleMinusOne", -1, 0, 0, 1},
        {"VehicleLargestInt", INT_MAX, 0, 0, 1},
        {"VariationsOutOfRange", 0, 99, -1, 2},
        {"EverythingOutOfRange", INT_MIN, INT_MAX, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeEngine();
        prefs().setInt(game::selectedItemKey(0), c.item);
        prefs().setInt(game::appliedVariationKey(0, 0, 0), c.paint);
        prefs().setInt(game::appliedVariationKey(0, 0, 1), c.swap);
        loadLevel(0);
        frames(1);
        ASSERT_EQ(vehicle().name(), "Vehicle1");
        auto* loader = vehicle().getComponent<game::ModificationLoader>();
        const auto& firstPaint = loader->modification_Data.mods.at(0).mod_Variations.at(0).mod_Material;
        for (const auto& m : object("Vehicle1/Body").getComponent<eng::MeshRenderer>()->materials())
            EXPECT_EQ(m, firstPaint);
        EXPECT_FALSE(object("Vehicle1/Spoiler").activeSelf()) << "the first part variation is the stock car";
        EXPECT_FALSE(object("Vehicle1/Wing").activeSelf());
        EXPECT_EQ(engine().log().count(eng::LogLevel::Warning, "saved value"), c.warnings);
        EXPECT_EQ(engine().log().count(eng::LogLevel::Error), 0);

        const float before = level().currentLevel_Ttime;
        runGame(1.0);
        EXPECT_NEAR(level().currentLevel_Ttime, before - 1.0f, 0.05f) << "the level runs";
        endEngine();
    }
}

TEST_F(LevelVehicle, TheSpawnerShowsAndPlacesTheLevelsVehicle) {
    loadLevel(0);
    auto& scene = engine().scene();
    auto& spawnerObject = scene.createObject("Spawner");
    std::vector<eng::GameObject*> cars, marks;
    for (int i = 0; i < 3; ++i) {
        auto& mark = scene.createObject("Start" + std::to_string(i));
        mark.transform().setPositionAndRotation({10.0f * i, 2.0f, -5.0f}, eng::eulerDegrees({0.0f, 30.0f * i, 0.0f}));
        auto& car = scene.createObject("Car" + std::to_string(i));
        car.setActive(false);
        marks.push_back(&mark);
        cars.push_back(&car);
    }
    game::UIHandler::levelSelected = 1;
    auto& spawner = spawnerObject.addComponent<game::VehicleSpawner>();
    spawner.startingPositions = marks;
    spawner.vehicles = cars;
    frames(1);
    EXPECT_TRUE(cars[1]->activeSelf());
    EXPECT_FALSE(cars[0]->activeSelf());
    EXPECT_FALSE(cars[2]->activeSelf());
    EXPECT_EQ(cars[1]->transform().position(), marks[1]->transform().position());
    EXPECT_NEAR(glm::dot(cars[1]->transform().rotation(), marks[1]->transform().rotation()), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace gametest
