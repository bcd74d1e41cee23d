// Dresses showroom models from the saved keys on its own, with its own copy of the garage
// catalogue (in the menu catalogue's order): on its first frame it shows each category's saved
// item and puts that item's saved variations on it. No price checks, no state of its own changes.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/menu/catalogue_records.h"

namespace game {

class Customizer : public eng::Component {
public:
    using Modifications = CatalogueRecords::Modifications;
    using AllMods = CatalogueRecords::AllMods;
    using ColorableObjects = CatalogueRecords::ColorableObjects;
    using EditableComponents = CatalogueRecords::EditableComponents;
    using Purchaseables = CatalogueRecords::Purchaseables;
    using Purchaseable_Categories = CatalogueRecords::Purchaseable_Categories;

    std::vector<Purchaseable_Categories> purchaseable_Categories;
    int customization_StartingIndex = 0;  // not read by any operation

    void Start() override;
    // Dresses item `item_Selected` of category `category_Selected` with variation `variation_Index`
    // of its modification `modSelected`.
    void Apply_Modifications(int category_Selected, int item_Selected, int modSelected, int variation_Index);

    static void reflect(eng::Reflect<Customizer>& r) {
        r.field("purchaseable_Categories", &Customizer::purchaseable_Categories)
            .field("customization_StartingIndex", &Customizer::customization_StartingIndex);
    }
};

}  // namespace game
