// The garage on the real menu scene: browsing with wrap-around and the lift onto the turntable,
// the price tag and the buttons, buying with cash, and the selection keys that ownership writes.
#include <string>

#include "engine/platform/prefs_store.h"
#include "engine/ui/text.h"
#include "game/flow/saved_keys.h"
#include "game/menu/ui_handler.h"
#include "tests/game/menu/menu_fixture.h"

namespace gametest {
namespace {

using Garage = MenuFixture;

// The height a car's position takes when it is shown. Only y is set to it; x and z stay as the
// scene has them.
constexpr float kTurntable = 19.42f;

std::string car(int i) { return "Showroom/Car" + std::to_string(i); }
const std::string kPrice = "Canvas/ShopBar/PriceBG/Price";

// One browsing step: the item it starts from, the text passed as the direction, and the item
// expected afterwards.
struct BrowseCase {
    const char* name;
    int from;
    const char* direction;
    int shown;  // -1: nothing changes
};

class GarageBrowse : public MenuFixture, public testing::WithParamInterface<BrowseCase> {};

TEST_P(GarageBrowse, ShowsTheNextItemLiftedOntoTheTurntableAndHidesTheOldOne) {
    const BrowseCase c = GetParam();
    startMenu();
    auto& m = menu();
    const int n = static_cast<int>(m.purchaseable_Categories[0].purchaseable_Objects.size());
    ASSERT_EQ(n, 4);
    // Browsing starts at item 0, so stepping right as many times as the index reaches the start
    // item: three steps for item 3.
    for (int i = 0; i < c.from; ++i) m.ShopItemsNavigation("Right");
    ASSERT_EQ(m.purchaseable_Categories[0].item_Selected, c.from);
    // The position is read after those steps, so for a car reached by browsing it already includes
    // the lift. The step under test must hide that car without putting it back down.
    const eng::vec3 before = object(car(c.from)).transform().position();
    // The positions of all four cars are taken before the step, so the newly shown one can be
    // compared with its own earlier x and z.
    std::vector<eng::vec3> others;
    for (int i = 0; i < n; ++i) others.push_back(object(car(i)).transform().position());

    m.ShopItemsNavigation(c.direction);
    // An unknown direction must leave both the selection and the visible car alone, so the checks
    // for a move are skipped.
    if (c.shown < 0) {
        EXPECT_EQ(m.purchaseable_Categories[0].item_Selected, c.from);
        EXPECT_TRUE(object(car(c.from)).activeSelf());
        return;
    }
    EXPECT_EQ(m.purchaseable_Categories[0].item_Selected, c.shown);
    const eng::vec3 p = object(car(c.shown)).transform().position();
    EXPECT_TRUE(object(car(c.shown)).activeSelf());
    EXPECT_FLOAT_EQ(p.y, kTurntable);
    EXPECT_FLOAT_EQ(p.x, others[static_cast<size_t>(c.shown)].x);
    EXPECT_FLOAT_EQ(p.z, others[static_cast<size_t>(c.shown)].z);
    EXPECT_FALSE(object(car(c.from)).activeSelf());
    EXPECT_EQ(object(car(c.from)).transform().position(), before) << "the hidden model is not moved";
    for (int i = 0; i < n; ++i) {
        if (i == c.shown) continue;
        EXPECT_FALSE(object(car(i)).activeSelf()) << i;
    }
}

// With four items, right from 3 wraps to 0 and left from 0 wraps to 3. The direction is matched
// exactly, so "right" in lower case and the empty text do nothing.
INSTANTIATE_TEST_SUITE_P(Directions, GarageBrowse,
                         testing::Values(BrowseCase{"RightFromTheFirst", 0, "Right", 1}, BrowseCase{"RightWrapsFromTheLast", 3, "Right", 0},
                                         BrowseCase{"LeftWrapsFromTheFirst", 0, "Left", 3}, BrowseCase{"LeftFromTheSecond", 1, "Left", 0},
                                         BrowseCase{"LowerCaseDoesNothing", 1, "right", -1}, BrowseCase{"EmptyDoesNothing", 2, "", -1}),
                         [](const testing::TestParamInfo<BrowseCase>& info) { return std::string(info.param.name); });

TEST_F(Garage, AFreshInstallShowsEveryPriceAndTheBuyButton) {
    startMenu();
    EXPECT_EQ(object("Canvas/CashBar/CashBox/Cash").getComponent<eng::Text>()->text, "0$");
    click("Canvas/MainPanel/Play");
    // Four steps to the right visit each car once and wrap back to item 0, which is why the check
    // after the loop reads the free car's price.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(shown("Canvas/ShopBar/BuyButton")) << i;
        EXPECT_TRUE(shown("Canvas/ShopBar/PriceBG")) << i;
        EXPECT_FALSE(object("Canvas/ShopBar/NextButton").activeSelf()) << "no way on without an owned car";
        EXPECT_EQ(object(kPrice).getComponent<eng::Text>()->text, std::to_string(menu().purchaseable_Categories[0].purchaseable_Objects[i].price) + "$");
        menu().ShopItemsNavigation("Right");
    }
    EXPECT_EQ(object(kPrice).getComponent<eng::Text>()->text, "0$") << "the free car still shows its price";
    // Browsing alone writes no selection, because none of the cars shown was owned.
    EXPECT_FALSE(prefs().hasKey(game::selectedItemKey(0)));
}

// One purchase attempt: the item, the cash stored before it, whether it must succeed, and the cash
// left afterwards.
struct BuyCase {
    const char* name;
    int item;
    int cash;
    bool bought;
    int cashAfter;
};

class GarageBuy : public MenuFixture, public testing::WithParamInterface<BuyCase> {};

TEST_P(GarageBuy, BuysWithEnoughCashAndOtherwiseOpensTheShortOfCashPanel) {
    const BuyCase c = GetParam();
    makeEngine();
    // The cash is stored before the menu starts, so the purchase is decided on this amount from
    // the beginning.
    prefs().setInt(game::kPlayerCash, c.cash);
    startMenu();
    menu().NextButton();
    // This outlasts the 4 s loading screen that the step onto the garage raises, so it is gone
    // before the buy button is clicked.
    runGame(4.1);
    for (int i = 0; i < c.item; ++i) menu().ShopItemsNavigation("Right");
    click("Canvas/ShopBar/BuyButton");
    EXPECT_EQ(prefs().getInt(game::kPlayerCash), c.cashAfter);
    // The stored text is compared first and the result then matched with the expected outcome, so
    // one line covers both a purchase and a refusal.
    EXPECT_EQ(prefs().getString(game::boughtItemKey(0, c.item)) == game::kPurchased, c.bought);
    EXPECT_EQ(extraShown(0), !c.bought);
    EXPECT_EQ(object("Canvas/ShopBar/NextButton").activeSelf(), c.bought);
    EXPECT_EQ(object("Canvas/ShopBar/BuyButton").activeSelf(), !c.bought);
    if (c.bought) {
        // Buying also selects the car, with no further browsing needed.
        EXPECT_EQ(prefs().getInt(game::selectedItemKey(0)), c.item);
        EXPECT_EQ(object("Canvas/CashBar/CashBox/Cash").getComponent<eng::Text>()->text, std::to_string(c.cashAfter) + "$");
    } else {
        // The key must be missing, not zero, because 0 is itself a valid choice: the first car.
        EXPECT_FALSE(prefs().hasKey(game::selectedItemKey(0)));
        click("Canvas/NoCashPanel/Card/Ok");
        EXPECT_FALSE(extraShown(0));
    }
}

// Item 1 costs 900, so 900 buys it and leaves 0, while 899 is refused and stays untouched. Item 0
// is free: it can be bought with no cash, and 250 stays 250.
INSTANTIATE_TEST_SUITE_P(Cash, GarageBuy,
                         testing::Values(BuyCase{"ExactCash", 1, 900, true, 0}, BuyCase{"OneShort", 1, 899, false, 899},
                                         BuyCase{"FreeWithNoCash", 0, 0, true, 0}, BuyCase{"FreeKeepsTheCash", 0, 250, true, 250}),
                         [](const testing::TestParamInfo<BuyCase>& info) { return std::string(info.param.name); });

TEST_F(Garage, BrowsingOntoAnOwnedCarSelectsItAndOntoAnUnownedOneLeavesTheSelection) {
    makeEngine();
    // Cars 0 and 2 are owned and cars 1 and 3 are not, so stepping right alternates between owned
    // and unowned.
    prefs().setString(game::boughtItemKey(0, 0), game::kPurchased);
    prefs().setString(game::boughtItemKey(0, 2), game::kPurchased);
    startMenu();
    menu().NextButton();  // onto the garage: the shown car 0 is owned, so it is selected
    ASSERT_EQ(prefs().getInt(game::selectedItemKey(0)), 0);
    menu().ShopItemsNavigation("Right");  // item 1, not owned
    // The default of -1 tells a missing key from a stored 0, which a plain read could not.
    EXPECT_EQ(prefs().getInt(game::selectedItemKey(0), -1), 0) << "left at the last owned car shown";
    menu().ShopItemsNavigation("Right");
    EXPECT_EQ(prefs().getInt(game::selectedItemKey(0)), 2);
    EXPECT_TRUE(object("Canvas/ShopBar/NextButton").activeSelf());
    // Item 3 is not owned, so the stored choice stays at 2 although another car is now on show.
    menu().ShopItemsNavigation("Right");
    EXPECT_EQ(prefs().getInt(game::selectedItemKey(0)), 2);
}

TEST_F(Garage, TheStoredCarIsOnTheTurntableAfterTheMenuStarts) {
    makeEngine();
    // Only the selection is stored here, not the ownership, and the menu still puts that car on
    // show.
    prefs().setInt(game::selectedItemKey(0), 2);
    startMenu();
    EXPECT_EQ(menu().purchaseable_Categories[0].item_Selected, 2);
    EXPECT_TRUE(object(car(2)).activeSelf());
    EXPECT_FLOAT_EQ(object(car(2)).transform().position().y, kTurntable);
    EXPECT_FALSE(object(car(0)).activeSelf());
    EXPECT_FALSE(object(car(1)).activeSelf());
    // The menu's own record of the last shown item must match the stored choice from the start.
    EXPECT_EQ(menu().lastSelectedObject, std::vector<int>({2}));
}

TEST_F(Garage, TheCashLabelFollowsTheStoreWithinAFrame) {
    startMenu();
    // The store is changed behind the menu's back, with no purchase or button press, so the label
    // has to pick up the new amount by itself in the next frame.
    prefs().setInt(game::kPlayerCash, 1234);
    frames(1);
    EXPECT_EQ(object("Canvas/CashBar/CashBox/Cash").getComponent<eng::Text>()->text, "1234$");
}

}  // namespace
}  // namespace gametest
