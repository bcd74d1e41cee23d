/*
 * For each category, Start shows the saved item and sends its modifications one by one through
 * Apply_Modifications, which finds the item again by index and leaves the dressing to dressItem.
 * List positions form the saved keys, so their order decides which save reaches which item.
 */
#include "game/menu/customizer.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "game/flow/saved_keys.h"

namespace game {

void Customizer::Start() {
    auto& prefs = engine().get<eng::PrefsStore>();
    for (int c = 0; c < static_cast<int>(purchaseable_Categories.size()); ++c) {
        const int s = prefs.getInt(selectedItemKey(c));
        // A saved index beyond the list raises here and ends Start, leaving later categories
        // undressed; a category without items raises for any index.
        const Purchaseables& item = eng::at(purchaseable_Categories[static_cast<size_t>(c)].purchaseable_Objects, s, "purchaseable_Objects");
        // An item without a model is still dressed, since its parts are listed separately.
        if (item.mesh_Object) item.mesh_Object->setActive(true);
        for (int m = 0; m < static_cast<int>(item.purchaseable_Customization.mods.size()); ++m)
            Apply_Modifications(c, s, m, prefs.getInt(appliedVariationKey(c, s, m)));
    }
}

void Customizer::Apply_Modifications(int category_Selected, int item_Selected, int modSelected, int variation_Index) {
    const auto& cat = eng::at(purchaseable_Categories, category_Selected, "purchaseable_Categories");
    dressItem(eng::at(cat.purchaseable_Objects, item_Selected, "purchaseable_Objects"), modSelected, variation_Index);
}

}  // namespace game
