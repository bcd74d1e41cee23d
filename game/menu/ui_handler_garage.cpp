// UIHandler's garage: start-up values, browsing, the ownership check and the purchase.
#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/text.h"
#include "game/driving/settings_handler.h"
#include "game/flow/saved_keys.h"
#include "game/menu/menu_rules.h"
#include "game/menu/ui_handler.h"
#include "game/services/ads_manager.h"

namespace game {

namespace {
constexpr float kShowroomHeight = 19.42f;  // metres: the turntable's top, where a shown model stands
}

void UIHandler::InitializeMisc() {
    engine().time().timeScale = 1.0f;
    applySavedQuality(engine());  // the player's quality choice holds from the menu on
    auto& prefs = engine().get<eng::PrefsStore>();
    if (playerCashText) playerCashText->setText(cashText(prefs.getInt(kPlayerCash)));
    if (!prefs.hasKey(kMaxClearedLevelNo)) prefs.setInt(kMaxClearedLevelNo, 0);
    unlockPass();
    AdsManager::Instance(engine()).showBanner();
}

void UIHandler::restoreShownVehicle() {
    lastSelectedObject.assign(purchaseable_Categories.size(), 0);
    auto& prefs = engine().get<eng::PrefsStore>();
    const int stored = prefs.getInt(selectedItemKey(0));
    const auto& cars = eng::at(purchaseable_Categories, 0, "purchaseable_Categories").purchaseable_Objects;
    // A stored car the catalogue does not hold (a damaged store, a shrunk catalogue) would be
    // browsed to by that many steps, up to billions: the menu starts on the first car instead.
    if (stored < 0 || stored >= static_cast<int>(cars.size())) {
        engine().log().error("menu: the stored car " + std::to_string(stored) + " is not in the garage of " +
                             std::to_string(cars.size()) + "; showing the first");
        return;
    }
    eng::at(lastSelectedObject, 0, "lastSelectedObject") = stored;
    // The walk's price checks record each owned car it passes as the selection, so the count is
    // the value read before it: read again, a walk to car 3 past an owned car 1 would stop there.
    for (int i = 0; i < stored; ++i) ShopItemsNavigation("Right");
}

void UIHandler::ShopItemsNavigation(std::string direction) {
    playClick();
    auto& k = eng::at(purchaseable_Categories, category_Selected, "purchaseable_Categories");
    const auto step = browseStep(k.item_Selected, static_cast<int>(k.purchaseable_Objects.size()), direction);
    if (!step) return;
    // Set before PurchaseCheck below, which looks up the item to price through this index.
    k.item_Selected = step->shown;
    eng::GameObject* shownModel = eng::at(k.purchaseable_Objects, step->shown, "purchaseable_Objects").mesh_Object;
    if (shownModel) {
        const eng::vec3 p = shownModel->transform().position();
        // Only the height is forced; x and z stay as they were.
        shownModel->transform().setPosition({p.x, kShowroomHeight, p.z});
        shownModel->setActive(true);
    }
    show(eng::at(k.purchaseable_Objects, step->hidden, "purchaseable_Objects").mesh_Object, false);
    PurchaseCheck();
}

// The index is stored unchecked; a bad one raises an error at the next lookup, such as in
// shownItem.
void UIHandler::Category_Index(int index) { category_Selected = index; }

UIHandler::Purchaseables& UIHandler::shownItem() {
    auto& k = eng::at(purchaseable_Categories, category_Selected, "purchaseable_Categories");
    return eng::at(k.purchaseable_Objects, k.item_Selected, "purchaseable_Objects");
}

void UIHandler::PurchaseCheck() {
    auto& prefs = engine().get<eng::PrefsStore>();
    const int c = category_Selected;
    Purchaseables& item = shownItem();
    const int i = eng::at(purchaseable_Categories, c, "purchaseable_Categories").item_Selected;
    int price = item.price;
    bool owned = false;
    if (!isModify) {
        owned = prefs.getString(boughtItemKey(c, i)) == kPurchased;
        if (owned && !dressing_) prefs.setInt(selectedItemKey(c), i);
    } else {
        owned = prefs.getString(boughtVariationKey(c, i, modSelected, variation_Selected)) == kPurchased;
        if (owned) {
            prefs.setInt(appliedVariationKey(c, i, modSelected), variation_Selected);
        } else {
            const auto& mod = eng::at(item.purchaseable_Customization.mods, modSelected, "mods");
            price = eng::at(mod.mod_Variations, variation_Selected, "mod_Variations").mod_Price;
        }
    }
    if (!owned && priceText) priceText->setText(cashText(price));
    show(priceBG, !owned);
    show(buyButton, !owned);
    show(shopNextButton, owned);
}

void UIHandler::BuyButton() {
    playClick();
    auto& prefs = engine().get<eng::PrefsStore>();
    const int c = category_Selected;
    Purchaseables& item = shownItem();
    const int i = eng::at(purchaseable_Categories, c, "purchaseable_Categories").item_Selected;
    const int cash = prefs.getInt(kPlayerCash);
    int price = item.price;
    if (isModify) {
        const auto& mod = eng::at(item.purchaseable_Customization.mods, modSelected, "mods");
        price = eng::at(mod.mod_Variations, variation_Selected, "mod_Variations").mod_Price;
    }
    if (cash < price) {
        ExtraPanelsHandlerButton(0);
        return;
    }
    {
        // The item, its price and the selection are one purchase: a kill in between must neither
        // give the item for nothing nor take the cash for nothing.
        eng::PrefsStore::Batch purchase(prefs);
        prefs.setString(isModify ? boughtVariationKey(c, i, modSelected, variation_Selected) : boughtItemKey(c, i), kPurchased);
        show(priceBG, false);
        show(buyButton, false);
        show(shopNextButton, true);
        prefs.setInt(kPlayerCash, prefs.getInt(kPlayerCash) - price);
        if (playerCashText) playerCashText->setText(cashText(prefs.getInt(kPlayerCash)));
        if (isModify)
            prefs.setInt(appliedVariationKey(c, i, modSelected), variation_Selected);
        else
            prefs.setInt(selectedItemKey(c), i);
    }
}

}  // namespace game
