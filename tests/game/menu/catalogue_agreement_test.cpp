// The garage catalogue is generated from tools/content/catalogue.json into the menu's catalogue,
// the menu's Customizer copy, each car template's ModificationLoader copy and the house ads' car
// promotions; the copies meet only through the saved keys, so they must agree item for item,
// modification for modification and variation for variation.
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "game/level/modification_loader.h"
#include "game/menu/customizer.h"
#include "game/menu/ui_handler.h"
#include "tests/game/menu/menu_fixture.h"

namespace gametest {
namespace {

// A missing or malformed file makes the parse throw, which fails the calling test rather than
// giving it empty data to agree with.
nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The path of `go` below the model root `root` ("Showroom/Car0/Model" or "Vehicle1").
std::string below(const eng::GameObject* go, const std::string& root) {
    if (!go) return "(none)";
    const std::string p = go->path();
    // The match must be at position 0, and the added slash keeps the root "Vehicle1" from claiming
    // "Vehicle10/Body". "Vehicle1/Wing" becomes "Wing", while a stray object yields a text naming
    // both root and path, so it cannot pass for a part under another root.
    return p.rfind(root + "/", 0) == 0 ? p.substr(root.size() + 1) : "outside " + root + ": " + p;
}

// Keeps the order and turns a null entry into "(none)", so comparing two results also catches
// reordered, missing or null objects.
std::vector<std::string> relative(const std::vector<eng::GameObject*>& objects, const std::string& root) {
    std::vector<std::string> out;
    for (const auto* go : objects) out.push_back(below(go, root));
    return out;
}

using CatalogueAgreement = MenuFixture;

// Walks the source by category, item, modification and variation, using the same indexes in each
// copy. Sizes are asserted before each level is indexed, because a shorter copy would otherwise be
// read past its end; values use EXPECT so that one run reports every mismatch.
TEST_F(CatalogueAgreement, TheMenuTheCustomizerAndEveryCarAgreeWithTheSource) {
    // Must be a copy, not a reference: the parsed document is a temporary that is gone after this
    // statement.
    const auto source = readJson(TARVOLT_SOURCE_DIR "/tools/content/catalogue.json")["categories"];
    startMenu();
    const auto& menuCat = menu().purchaseable_Categories;
    const auto& custCat = engine().scene().requireObjectOfType<game::Customizer>().purchaseable_Categories;
    ASSERT_EQ(menuCat.size(), source.size());
    ASSERT_EQ(custCat.size(), source.size());
    for (size_t c = 0; c < source.size(); ++c) {
        const auto& items = source[c]["items"];
        ASSERT_EQ(menuCat[c].purchaseable_Objects.size(), items.size());
        ASSERT_EQ(custCat[c].purchaseable_Objects.size(), items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE("category " + std::to_string(c) + " item " + std::to_string(i));
            const auto& src = items[i];
            const auto& mine = menuCat[c].purchaseable_Objects[i];
            const auto& cust = custCat[c].purchaseable_Objects[i];
            EXPECT_EQ(mine.name, src["name"].get<std::string>());
            EXPECT_EQ(mine.price, src["price"].get<int>());
            EXPECT_EQ(cust.price, mine.price);
            EXPECT_EQ(cust.mesh_Object, mine.mesh_Object);
            const std::string showroomRoot = "Showroom/Car" + std::to_string(i) + "/Model";

            // Only category 0 is driven; its cars carry their own copy.
            game::ModificationLoader* loader = nullptr;
            // Stays empty, like the null loader, for the other categories; the loader checks below
            // are skipped there.
            std::string carRoot;
            if (c == 0) {
                carRoot = "Vehicle" + std::to_string(i + 1);
                // Templates are numbered from 1 and items from 0, so item 0 is "Vehicle1".
                // Instantiating it puts a real car in the menu scene, whose part paths then start
                // with that name.
                eng::GameObject* car = engine().resources().instantiate(carRoot);
                ASSERT_NE(car, nullptr);
                loader = car->getComponent<game::ModificationLoader>();
                ASSERT_NE(loader, nullptr);
                EXPECT_EQ(loader->category_Index, 0);
                EXPECT_EQ(loader->purchaseable_ObjectIndex, static_cast<int>(i));
            }
            const auto& mods = mine.purchaseable_Customization.mods;
            // Also guards the two-entry list below, which is indexed by modification.
            ASSERT_EQ(mods.size(), 2u) << "a paint and a part swap";
            ASSERT_EQ(cust.purchaseable_Customization.mods.size(), mods.size());
            if (loader) {
                ASSERT_EQ(loader->modification_Data.mods.size(), mods.size());
            }
            // The position decides the meaning: modification 0 is checked against the paints and 1
            // against the parts, and the flags must say the same.
            const nlohmann::json* lists[2] = {&src["paints"], &src["parts"]};
            for (size_t m = 0; m < mods.size(); ++m) {
                const auto& vs = mods[m].mod_Variations;
                const auto& cvs = cust.purchaseable_Customization.mods[m].mod_Variations;
                ASSERT_EQ(vs.size(), lists[m]->size()) << "mod " << m;
                ASSERT_EQ(cvs.size(), vs.size());
                EXPECT_EQ(mods[m].changeMaterial, m == 0);
                EXPECT_EQ(mods[m].swapParts, m == 1);
                if (loader) {
                    ASSERT_EQ(loader->modification_Data.mods[m].mod_Variations.size(), vs.size());
                    EXPECT_EQ(loader->modification_Data.mods[m].changeMaterial, mods[m].changeMaterial);
                    EXPECT_EQ(loader->modification_Data.mods[m].swapParts, mods[m].swapParts);
                }
                for (size_t v = 0; v < vs.size(); ++v) {
                    SCOPED_TRACE("mod " + std::to_string(m) + " variation " + std::to_string(v));
                    EXPECT_EQ(vs[v].mod_Price, (*lists[m])[v]["price"].get<int>());
                    EXPECT_EQ(cvs[v].mod_Price, vs[v].mod_Price);
                    EXPECT_EQ(cvs[v].mod_Material, vs[v].mod_Material);
                    EXPECT_EQ(relative(cvs[v].mod_Meshs, showroomRoot), relative(vs[v].mod_Meshs, showroomRoot));
                    // Variation 0 is exempt because a stock car may have no extra part to show.
                    if (m == 1 && v > 0) {
                        EXPECT_FALSE(vs[v].mod_Meshs.empty()) << "every swap after stock shows a part";
                    }
                    if (loader) {
                        const auto& lv = loader->modification_Data.mods[m].mod_Variations[v];
                        EXPECT_EQ(lv.mod_Material, vs[v].mod_Material);
                        // The showroom model and the driven car are separate objects, so pointers
                        // could never match. Relative paths can: "Showroom/Car0/Model/Spoiler" and
                        // "Vehicle1/Spoiler" both reduce to "Spoiler".
                        EXPECT_EQ(relative(lv.mod_Meshs, carRoot), relative(vs[v].mod_Meshs, showroomRoot));
                    }
                }
            }
            const auto& painted = mine.purchaseable_Customization.colorable_Objects;
            ASSERT_GE(painted.size(), 1u);
            if (loader) {
                // Painted parts are matched by position too, so the car must list them in the
                // menu's order.
                ASSERT_EQ(loader->modification_Data.colorable_Objects.size(), painted.size());
                for (size_t k = 0; k < painted.size(); ++k)
                    EXPECT_EQ(relative(loader->modification_Data.colorable_Objects[k].mesh_Object, carRoot),
                              relative(painted[k].mesh_Object, showroomRoot));
            }
        }
    }
    EXPECT_TRUE(engine().resources().exists("Vehicle1"));
    // Numbering from 1 makes size + 1 the first unused name: with four cars, "Vehicle5" must not
    // exist.
    EXPECT_FALSE(engine().resources().exists("Vehicle" + std::to_string(source[0]["items"].size() + 1))) << "no car outside the catalogue";
}

// Ties the prices to the level rewards, so a change to either the catalogue or the coin counts can
// break it.
TEST_F(CatalogueAgreement, TheGarageStartsFreeAndItsSecondCarIsWithinReach) {
    const auto cars = readJson(TARVOLT_SOURCE_DIR "/tools/content/catalogue.json")["categories"][0]["items"];
    ASSERT_EQ(cars.size(), 4u);
    EXPECT_EQ(cars[0]["price"].get<int>(), 0) << "a new player takes the first car";
    const auto levels = readJson(TARVOLT_SOURCE_DIR "/tools/content/levels.json")["records"];
    int earned = 0;  // three stars on the first three levels: every coin
    // Each level adds a fixed 100 plus 20 per coin. With 5 coins in each level, one gives 200 and
    // three give 600, so the second car would have to cost from 201 to 600.
    for (size_t l = 0; l < 3 && l < levels.size(); ++l) earned += 100 + 20 * levels[l]["total_Coins"].get<int>();
    EXPECT_LE(cars[1]["price"].get<int>(), earned);
    EXPECT_GT(cars[1]["price"].get<int>(), 100 + 20 * levels[0]["total_Coins"].get<int>()) << "more than one level's reward";
    for (const auto& car : cars) {
        EXPECT_GE(car["paints"].size(), 6u);
        // The count includes the stock entry, so three means at least two real swaps.
        EXPECT_GE(car["parts"].size(), 3u);
        EXPECT_EQ(car["paints"][0]["price"].get<int>(), 0) << "the factory paint is free";
        EXPECT_EQ(car["parts"][0]["price"].get<int>(), 0) << "the stock parts are free";
    }
}

// Collects the part names and the smallest paint count from the catalogue first, then sorts each
// creative by its title and compares its body with them. The wording is matched exactly, so
// rephrasing an ad means changing this test as well.
TEST_F(CatalogueAgreement, TheHouseAdsPromoteOnlyWhatTheGarageSellsAtItsPrices) {
    const auto cars = readJson(TARVOLT_SOURCE_DIR "/tools/content/catalogue.json")["categories"][0]["items"];
    const auto creatives = readJson(TARVOLT_SOURCE_DIR "/assets/ads/networks.json")["creatives"];
    std::set<std::string> parts;
    // Starts high so that the first car's count replaces it. The smallest is what counts because
    // the ad promises that many for every car: counts of 6 and 8 allow only "6 colours".
    size_t fewestPaints = 1000;
    for (const auto& car : cars) {
        fewestPaints = std::min(fewestPaints, car["paints"].size());
        // Starts at 1 because entry 0 is the stock set, which is not a swap to advertise.
        for (size_t v = 1; v < car["parts"].size(); ++v) {
            std::string n = car["parts"][v]["name"];
            // The ad lists parts in lower case. The cast matters because tolower is undefined for
            // a negative char.
            for (auto& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            parts.insert(n);
        }
    }
    int carPromos = 0;
    for (const auto& c : creatives) {
        const std::string title = c["title"], body = c["body"];
        if (title.rfind("Try the ", 0) == 0) {
            // 8 is the length of "Try the ", leaving just the car's name.
            const std::string name = title.substr(8);
            bool found = false;
            for (const auto& car : cars)
                if (car["name"] == name) {
                    found = true;
                    EXPECT_EQ(body, std::to_string(car["price"].get<int>()) + "$ in the garage") << name;
                }
            // Without this, an ad for an unknown car would pass, since the price check runs only
            // on a match.
            EXPECT_TRUE(found) << "the garage sells no " << name;
            ++carPromos;
        } else if (title == "New paint jobs") {
            EXPECT_EQ(body, std::to_string(fewestPaints) + " colours for every car in the garage");
        } else if (title == "Swap your parts") {
            // Splits the body at each ", ". In "spoiler, roof rack" the separator is at 7, so the
            // next name starts at 9; finding no further separator takes the rest and ends the
            // loop. Comparing sets ignores order but rejects both a part left out and one not
            // sold.
            std::set<std::string> listed;
            size_t start = 0;
            while (start < body.size()) {
                const size_t end = body.find(", ", start);
                listed.insert(body.substr(start, end == std::string::npos ? std::string::npos : end - start));
                start = end == std::string::npos ? body.size() : end + 2;
            }
            EXPECT_EQ(listed, parts);
        } else {
            // Any title not handled above must promote a level and quote no price, so a new kind
            // of ad fails here until it gets its own check.
            EXPECT_EQ(title.rfind("Level ", 0), 0u) << "a promotion of something else: " << title;
            EXPECT_EQ(body.find('$'), std::string::npos) << title;
        }
    }
    // Keeps the test from passing with its car price check never run.
    EXPECT_GE(carPromos, 1);
}

}  // namespace
}  // namespace gametest
