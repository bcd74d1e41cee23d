/*
 * Start goes once through the modifications of this vehicle, fetches the saved variation index of
 * each and applies it as a paint or as a part swap. A modification's position in mods is both the
 * last part of its saved key and the index of its entry in colorable_Objects, so the lists must
 * stay in step. A content error stops the walk and leaves the earlier modifications applied.
 */
#include "game/level/modification_loader.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/saved_keys.h"
#include "game/flow/saved_values.h"

namespace game {

void ModificationLoader::Start() {
    auto& prefs = engine().get<eng::PrefsStore>();
    auto& mods = modification_Data.mods;
    for (size_t m = 0; m < mods.size(); ++m) {
        const AllMods& mod = mods[m];
        // A modification of neither kind is skipped before its key is read, so its variations may
        // be empty.
        if (!mod.changeMaterial && !mod.swapParts) continue;
        const std::string key = appliedVariationKey(category_Index, purchaseable_ObjectIndex, static_cast<int>(m));
        const int v = readIndex(prefs, key, static_cast<int>(mod.mod_Variations.size()), 0,
                                "mod_Variations of " + mod.mod_Name, engine().log());
        if (mod.changeMaterial) {
            const auto& paint = eng::at(mod.mod_Variations, v, "mod_Variations").mod_Material;
            for (eng::GameObject* part : eng::at(modification_Data.colorable_Objects, static_cast<long long>(m), "colorable_Objects").mesh_Object) {
                auto* renderer = part ? part->getComponent<eng::MeshRenderer>() : nullptr;
                if (!renderer) throw eng::ContentError("a painted part carries no mesh renderer");
                auto list = renderer->materials();
                std::fill(list.begin(), list.end(), paint);
                renderer->setMaterials(std::move(list));
            }
        } else if (mod.swapParts) {
            eng::at(mod.mod_Variations, v, "mod_Variations");  // a swap without variations is a content error
            // With three variations and v = 1, the parts of 0 and 2 are hidden and those of 1
            // shown; a part listed under several follows its last listing.
            for (size_t j = 0; j < mod.mod_Variations.size(); ++j)
                for (eng::GameObject* part : mod.mod_Variations[j].mod_Meshs)
                    if (part) part->setActive(static_cast<int>(j) == v);
        }
    }
}

}  // namespace game
