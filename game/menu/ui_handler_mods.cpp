// UIHandler's modification panels: opening a modification, previewing a variation, and the pass
// that dresses every showroom model from the saved variations at menu start.
#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "game/flow/saved_keys.h"
#include "game/menu/ui_handler.h"

namespace game {

void UIHandler::Open_Mod(int mod_Index) {
    modSelected = mod_Index;
    isModify = true;
    const auto& cat = eng::at(purchaseable_Categories, category_Selected, "purchaseable_Categories");
    variation_Selected = engine().get<eng::PrefsStore>().getInt(appliedVariationKey(category_Selected, cat.item_Selected, mod_Index));
}

void UIHandler::Apply_Modifications(int variation_Index) {
    playClick();
    variation_Selected = variation_Index;
    Purchaseables& x = shownItem();
    const AllMods& d = eng::at(x.purchaseable_Customization.mods, modSelected, "mods");
    if (!d.changeMaterial && !d.swapParts) return;
    // The price check reads the new variation before the model wears it.
    PurchaseCheck();
    dressItem(x, modSelected, variation_Index);
}

void UIHandler::applyStored(int variation_Index) {
    // A stored variation beyond its list stops dressing that one modification with an error
    // line; the pass and the panel step that asked go on, so the menu stays consistent.
    engine().guard(*this, "stored variation", [&] { Apply_Modifications(variation_Index); });
}

eng::Sequence UIHandler::LoadModification() {
    // The pass only dresses the models. Its price checks meet every owned item of a category, and
    // were they to record each as the selection, the last owned one would be left selected: the
    // turntable's Customizer would stand it beside the shown car, and a quit before the next panel
    // step would start the next menu on it.
    dressing_ = true;
    struct Dressed {
        bool& flag;
        ~Dressed() { flag = false; }
    } dressed{dressing_};
    auto& prefs = engine().get<eng::PrefsStore>();
    for (int c = 0; c < static_cast<int>(purchaseable_Categories.size()); ++c) {
        category_Selected = c;
        auto& cat = purchaseable_Categories[static_cast<size_t>(c)];
        for (int a = 0; a < static_cast<int>(cat.purchaseable_Objects.size()); ++a) {
            cat.item_Selected = a;
            const auto& mods = cat.purchaseable_Objects[static_cast<size_t>(a)].purchaseable_Customization.mods;
            for (int j = 0; j < static_cast<int>(mods.size()); ++j) {
                modSelected = j;
                applyStored(prefs.getInt(appliedVariationKey(c, a, j)));
            }
        }
    }
    for (size_t k = 0; k < purchaseable_Categories.size(); ++k)
        purchaseable_Categories[k].item_Selected = eng::at(lastSelectedObject, static_cast<long long>(k), "lastSelectedObject");
    modSelected = 0;
    category_Selected = 0;
    co_return;
}

}  // namespace game
