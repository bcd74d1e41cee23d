// The modification panels on the real menu scene: previews of paints and part swaps, their price
// and the applied-variation key, the restore when the panel is left backwards, the modification
// pass at menu start; and Customizer on a scene of its own.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/prefs_store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/orbit_control.h"
#include "engine/ui/text.h"
#include "game/driving/camera_focus_handler.h"
#include "game/flow/saved_keys.h"
#include "game/menu/customizer.h"
#include "game/menu/ui_handler.h"
#include "tests/game/level/temp_dir.h"
#include "tests/game/menu/menu_fixture.h"

namespace gametest {
namespace {

using Modifications = MenuFixture;

// Scene path of car 0's body, used as the default by `bodyPaint`; paths for the other cars swap in
// their number, as in `Showroom/Car3/Model/Body`.
const std::string kBody = "Showroom/Car0/Model/Body";

// Copies the material of slot 0 alone, so equality with a catalogue paint says nothing about
// further slots. `at(0)` throws on a renderer without materials, and the object must have a
// MeshRenderer because the component pointer is used unchecked.
eng::MaterialDesc bodyPaint(const MenuFixture& f, const std::string& body = kBody) {
    return f.object(body).getComponent<eng::MeshRenderer>()->materials().at(0);
}

// Looks up variation `v` of the item's modification 0, the paint, in category 0. The `at` calls
// throw on an item or variation outside the catalogue. The result refers into `m`'s own data, so
// it has to be used before the menu goes away.
const eng::MaterialDesc& paintOf(const game::UIHandler& m, int item, int v) {
    return m.purchaseable_Categories[0].purchaseable_Objects.at(static_cast<size_t>(item)).purchaseable_Customization.mods.at(0).mod_Variations.at(
        static_cast<size_t>(v)).mod_Material;
}

// The menu on the paint panel of car 0, its loading screen over.
void openPaintPanel(MenuFixture& f) {
    // The first step opens the garage, the second the paint panel. Running 4.1 s outlasts the 4 s
    // loading screen, which would otherwise cover the buttons the tests click next.
    f.menu().NextButton();
    f.menu().NextButton();
    f.runGame(4.1);
}

TEST_F(Modifications, APaintPreviewFillsEverySlotShowsItsPriceAndIsPutBackWhenThePanelIsLeft) {
    startMenu();
    openPaintPanel(*this);
    auto& m = menu();
    ASSERT_TRUE(m.isModify);
    ASSERT_EQ(m.modSelected, 0);
    auto* body = object(kBody).getComponent<eng::MeshRenderer>();
    // Three blank slots make it visible whether the preview fills them all or just the first, and
    // whether it keeps their number.
    body->setMaterials({eng::MaterialDesc{}, eng::MaterialDesc{}, eng::MaterialDesc{}});

    click("Canvas/PaintPanel/Paints0/Paint3");
    ASSERT_EQ(body->materialCount(), 3u);
    for (const auto& mat : body->materials()) EXPECT_EQ(mat, paintOf(m, 0, 3));
    // The expected price is read from the catalogue entry that was pressed, so repricing the paint
    // does not break this check.
    EXPECT_EQ(object("Canvas/ShopBar/PriceBG/Price").getComponent<eng::Text>()->text,
              std::to_string(m.purchaseable_Categories[0].purchaseable_Objects[0].purchaseable_Customization.mods[0].mod_Variations[3].mod_Price) + "$");
    EXPECT_TRUE(object("Canvas/ShopBar/BuyButton").activeSelf());
    EXPECT_FALSE(prefs().hasKey(game::appliedVariationKey(0, 0, 0))) << "an unowned preview stores nothing";

    // No applied paint was stored for this car, so the paint put back is variation 0, not the
    // previewed 3.
    click("Canvas/PaintPanel/Back");
    EXPECT_EQ(bodyPaint(*this), paintOf(m, 0, 0)) << "the stored paint is back on the model";
    EXPECT_FALSE(m.isModify);
    // Leaving the panel also hands the camera rig back: orbiting is on again and the focus handler
    // is off.
    EXPECT_TRUE(object("MenuRig").getComponent<eng::OrbitControl>()->enabled());
    EXPECT_FALSE(object("MenuRig").getComponent<game::CameraFocusHandler>()->enabled());
}

TEST_F(Modifications, PressingAnOwnedVariationAppliesItAtOnce) {
    makeEngine();
    // The key's numbers are category, item, modification and variation: paint 4 of car 0.
    // `makeEngine` comes first so that there is a store to fill before the menu starts and reads
    // it.
    prefs().setString(game::boughtVariationKey(0, 0, 0, 4), game::kPurchased);
    startMenu();
    openPaintPanel(*this);
    click("Canvas/PaintPanel/Paints0/Paint4");
    // For an owned variation the press alone writes the applied key, with no purchase between, and
    // the shop bar offers Next in place of Buy.
    EXPECT_EQ(prefs().getInt(game::appliedVariationKey(0, 0, 0)), 4);
    EXPECT_TRUE(object("Canvas/ShopBar/NextButton").activeSelf());
    EXPECT_FALSE(object("Canvas/ShopBar/BuyButton").activeSelf());
}

TEST_F(Modifications, BuyingAVariationWritesBothKeysFromTheirPieces) {
    makeEngine();
    prefs().setInt(game::kPlayerCash, 1000);
    startMenu();
    openPaintPanel(*this);
    click("Canvas/PaintPanel/Paints0/Paint5");
    click("Canvas/ShopBar/BuyButton");
    // Both keys are spelled out here instead of built by the helpers, so a change to the helpers'
    // format fails the test. Their odd spelling is part of what is stored: altering it would leave
    // values saved under the old keys unread. The bought key carries the variation in its name,
    // while the applied key ends before it and holds 5 as its value.
    EXPECT_EQ(prefs().getString("purchaseable_Category_0ItemNo_0ModNo_0Variation_Selected_5"), "Purchased");
    EXPECT_EQ(prefs().getInt("purchaseable_Category_0purchaseable_objectSelected_0Mod_Selected_0Varitation_Selcted_"), 5);
    EXPECT_EQ(prefs().getInt(game::kPlayerCash), 1000 - 200);
}

TEST_F(Modifications, APartSwapShowsOnlyTheChosenVariationsParts) {
    startMenu();
    // Three steps from the main panel reach the parts panel, which works on modification 1.
    for (int i = 0; i < 3; ++i) menu().NextButton();
    runGame(4.1);
    ASSERT_EQ(menu().modSelected, 1);
    EXPECT_TRUE(shown("Canvas/PartsPanel/Parts0/Part3"));
    EXPECT_FALSE(shown("Canvas/PartsPanel/Parts1")) << "the rows of the other cars stay hidden";
    click("Canvas/PartsPanel/Parts0/Part3");  // gold wheels
    const std::string car = "Showroom/Car0/Model/";
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) EXPECT_TRUE(object(car + w + "/Tyre/GoldRim").activeSelf()) << w;
    for (const char* p : {"Spoiler", "RoofRack", "Wing"}) EXPECT_FALSE(object(car + p).activeSelf()) << p;
    // Choosing another variation must also hide the parts of the previous one: the wing appears
    // and the gold rims go.
    click("Canvas/PartsPanel/Parts0/Part4");
    EXPECT_TRUE(object(car + "Wing").activeSelf());
    EXPECT_FALSE(object(car + "WheelFL/Tyre/GoldRim").activeSelf());
}

TEST_F(Modifications, TheMenuStartDressesEveryModelFromTheStore) {
    makeEngine();
    // The applied key takes category, item and modification. These three give car 0 paint 2 and
    // parts variation 2, the roof rack, and give car 3 paint 5 although it is not on show.
    prefs().setInt(game::appliedVariationKey(0, 0, 0), 2);
    prefs().setInt(game::appliedVariationKey(0, 0, 1), 2);
    prefs().setInt(game::appliedVariationKey(0, 3, 0), 5);
    startMenu();
    EXPECT_EQ(bodyPaint(*this), paintOf(menu(), 0, 2));
    EXPECT_TRUE(object("Showroom/Car0/Model/RoofRack").activeSelf());
    EXPECT_EQ(bodyPaint(*this, "Showroom/Car3/Model/Body"), paintOf(menu(), 3, 5)) << "hidden models are dressed too";
    // Dressing car 3 and the second modification must not leave the selection on them: category,
    // modification and item all read 0 afterwards.
    EXPECT_EQ(menu().category_Selected, 0);
    EXPECT_EQ(menu().modSelected, 0);
    EXPECT_EQ(menu().purchaseable_Categories[0].item_Selected, 0);
    EXPECT_EQ(errorsLogged(), 0);
}

// The pass's price checks meet every owned car; the selection stays the player's, so the
// turntable's Customizer stands no second car beside the shown one, and a quit straight from the
// main panel starts the next menu on the same car.
TEST_F(Modifications, OnlyTheSelectedCarStandsOnTheTurntableWhateverIsOwned) {
    struct Owned {
        std::vector<int> cars;
        int selected;
    };
    // Each set lists the owned cars, then the selected one, which is among them. The selection
    // falls first, in the middle and last, so an owned car before or after it could wrongly take
    // its place; the last set leaves car 0 unowned.
    const Owned sets[] = {{{0}, 0}, {{0, 3}, 0}, {{0, 1, 2, 3}, 1}, {{0, 2}, 2}, {{0, 1, 3}, 3}, {{1, 2}, 1}};
    const TempDir dir;
    for (const Owned& o : sets) {
        SCOPED_TRACE("selected " + std::to_string(o.selected) + " of " + std::to_string(o.cars.size()) + " owned");
        const std::filesystem::path data = dir.path() / std::to_string(&o - sets);
        // The pointer difference is the set's index, giving each set a data directory of its own.
        std::filesystem::create_directories(data);
        // Run 0 fills the store; run 1 writes nothing beforehand and starts from what run 0 left
        // in the same directory.
        for (int run = 0; run < 2; ++run) {
            makeEngine(data.string());
            if (run == 0) {
                for (int c : o.cars) prefs().setString(game::boughtItemKey(0, c), game::kPurchased);
                prefs().setInt(game::selectedItemKey(0), o.selected);
                prefs().setInt(game::appliedVariationKey(0, o.selected, 0), 1);
            }
            startMenu();
            frames(1);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(object("Showroom/Car" + std::to_string(i)).activeSelf(), i == o.selected) << "car " << i << ", run " << run;
            EXPECT_EQ(prefs().getInt(game::selectedItemKey(0)), o.selected) << "run " << run;
            EXPECT_EQ(bodyPaint(*this, "Showroom/Car" + std::to_string(o.selected) + "/Model/Body"), paintOf(menu(), o.selected, 1));
            endEngine();  // a quit from the main panel
        }
    }
}

TEST_F(Modifications, StoredValuesBeyondTheCatalogueLeaveAWorkingMenuAndAnErrorLine) {
    makeEngine();
    prefs().setInt(game::selectedItemKey(0), 2000000000);
    // Paint 99 lies outside the catalogue, whereas parts variation 3 below is valid and shows that
    // one bad value does not stop the rest from being applied.
    prefs().setInt(game::appliedVariationKey(0, 0, 0), 99);
    prefs().setInt(game::appliedVariationKey(0, 0, 1), 3);
    startMenu();
    EXPECT_GE(errorsLogged(), 2);
    EXPECT_EQ(menu().purchaseable_Categories[0].item_Selected, 0) << "the first car, not a billion browses";
    EXPECT_TRUE(object("Showroom/Car0").activeSelf());
    EXPECT_TRUE(object("Showroom/Car0/Model/WheelFL/Tyre/GoldRim").activeSelf()) << "the pass went on after the bad paint";
    EXPECT_EQ(menu().category_Selected, 0);
    // As a button press would: the price check of the bad paint fails at the press's boundary.
    for (int i = 0; i < 2; ++i) engine().guard(menu(), "test", [&] { menu().NextButton(); });
    runGame(4.1);
    // The counter reads 3 after two steps, so the failing price check did not keep the paint panel
    // from opening.
    EXPECT_EQ(menu().uICounter, 3);
    click("Canvas/PaintPanel/Back");
    EXPECT_EQ(menu().uICounter, 2) << "the step back completes despite the stored paint";
    EXPECT_FALSE(menu().isModify);
}

TEST_F(Modifications, AFreshInstallWritesNoKeyDuringThePass) {
    makeEngine();
    startMenu();
    // `hasKey` is needed here because a read with a default could not tell an absent key from a
    // stored 0.
    EXPECT_FALSE(prefs().hasKey(game::selectedItemKey(0)));
    EXPECT_FALSE(prefs().hasKey(game::appliedVariationKey(0, 0, 0)));
    EXPECT_EQ(bodyPaint(*this), paintOf(menu(), 0, 0));
}

TEST_F(Modifications, TheCustomizerDressesTheStoredItemOnItsFirstFrame) {
    makeEngine();
    auto& scene = engine().scene();
    game::Customizer::Purchaseable_Categories cat;
    std::vector<eng::GameObject*> models, parts;
    for (int i = 0; i < 3; ++i) {
        auto& model = scene.createObject("Model" + std::to_string(i));
        // The models start hidden, so the one found active at the end was shown by the Customizer.
        model.setActive(false);
        auto& body = scene.createObject("Body", &model);
        body.addComponent<eng::MeshRenderer>().setMaterials({eng::MaterialDesc{}, eng::MaterialDesc{}});
        game::Customizer::Purchaseables item;
        item.mesh_Object = &model;
        game::Customizer::AllMods paint{"Paint", true, false, {}};
        game::Customizer::AllMods swap{"Parts", false, true, {}};
        for (int v = 0; v < 3; ++v) {
            game::Customizer::Modifications p;
            // Red follows the variation and green the model, so a paint from the wrong one is
            // noticed: variation 1 of model 2 is (0.1, 0.4, 0.5).
            p.mod_Material.color = eng::Color{0.1f * v, 0.2f * i, 0.5f, 1.0f};
            paint.mod_Variations.push_back(p);
            game::Customizer::Modifications s;
            s.mod_Meshs = {&scene.createObject("Part" + std::to_string(v), &model)};
            swap.mod_Variations.push_back(s);
        }
        // The entries stand in the same order as `mods`; the one for the part swap is empty, since
        // that modification recolours nothing.
        item.purchaseable_Customization.colorable_Objects = {{"Body", {&body}}, {"Parts", {}}};
        item.purchaseable_Customization.mods = {paint, swap};
        cat.purchaseable_Objects.push_back(item);
        models.push_back(&model);
    }
    prefs().setInt(game::selectedItemKey(0), 2);
    prefs().setInt(game::appliedVariationKey(0, 2, 0), 1);
    prefs().setInt(game::appliedVariationKey(0, 2, 1), 2);
    auto& host = scene.createObject("Customizer");
    // The catalogue is assigned after the component is added but before the first frame, which is
    // when the Customizer reads it together with the keys stored above.
    host.addComponent<game::Customizer>().purchaseable_Categories = {cat};
    frames(1);
    EXPECT_TRUE(models[2]->activeSelf());
    EXPECT_FALSE(models[0]->activeSelf());
    for (const auto& m : models[2]->findChild("Body")->getComponent<eng::MeshRenderer>()->materials())
        EXPECT_EQ(m, cat.purchaseable_Objects[2].purchaseable_Customization.mods[0].mod_Variations[1].mod_Material);
    EXPECT_TRUE(models[2]->findChild("Part2")->activeSelf());
    EXPECT_FALSE(models[2]->findChild("Part0")->activeSelf());
    EXPECT_FALSE(models[2]->findChild("Part1")->activeSelf());
    EXPECT_EQ(models[0]->findChild("Body")->getComponent<eng::MeshRenderer>()->materials()[0], eng::MaterialDesc{}) << "other items untouched";
}

}  // namespace
}  // namespace gametest
