/*
 * Applies one variation to the scene objects an item points to, by filling material slots or by
 * switching parts on and off. The item is const because only those objects change, not the record.
 * The paint test comes first, so a modification with both flags set is handled as a paint.
 */
#include "game/menu/catalogue_records.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace game {

bool dressItem(const CatalogueRecords::Purchaseables& item, int mod, int variation) {
    const auto& data = item.purchaseable_Customization;
    const auto& d = eng::at(data.mods, mod, "mods");
    if (d.changeMaterial) {
        // Looked up before the loop, so a bad paint index raises before any part is repainted.
        const auto& paint = eng::at(d.mod_Variations, variation, "mod_Variations").mod_Material;
        for (eng::GameObject* part : eng::at(data.colorable_Objects, mod, "colorable_Objects").mesh_Object) {
            auto* renderer = part ? part->getComponent<eng::MeshRenderer>() : nullptr;
            if (!renderer) throw eng::ContentError("a painted part carries no mesh renderer");
            auto list = renderer->materials();
            // The slot count is kept: a renderer with three materials gets the same paint three
            // times.
            std::fill(list.begin(), list.end(), paint);
            renderer->setMaterials(std::move(list));
        }
        return true;
    }
    if (d.swapParts) {
        for (size_t j = 0; j < d.mod_Variations.size(); ++j)
            for (eng::GameObject* part : d.mod_Variations[j].mod_Meshs)
                if (part) part->setActive(static_cast<int>(j) == variation);
        return true;
    }
    return false;
}

}  // namespace game
