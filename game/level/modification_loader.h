// Dresses the spawned vehicle on its first frame with the paints and part swaps saved for it:
// a paint replaces every material of its parts, a swap shows only the chosen variation's parts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh_desc.h"

namespace game {

// Carries its own copy of one catalogue item's modifications, plus the two indices that complete
// their saved keys. Reordering mods or a variation list makes existing saves select a different
// entry.
class ModificationLoader : public eng::Component {
public:
    // Entry m names the parts repainted by modification m. A null part raises a ContentError when
    // the paint is applied, whereas a swap skips null parts.
    struct ColorableObjects {
        std::string name;
        std::vector<eng::GameObject*> mesh_Object;  // parts with a mesh renderer
        static void reflect(eng::RecordReflect<ColorableObjects>& r) {
            r.field("name", &ColorableObjects::name).field("mesh_Object", &ColorableObjects::mesh_Object);
        }
    };
    // One variation: a paint reads mod_Material and a swap reads mod_Meshs, so the other field may
    // stay at its default.
    struct Modifications {
        eng::MaterialDesc mod_Material;
        std::vector<eng::GameObject*> mod_Meshs;
        static void reflect(eng::RecordReflect<Modifications>& r) {
            r.field("mod_Material", &Modifications::mod_Material).field("mod_Meshs", &Modifications::mod_Meshs);
        }
    };
    struct AllMods {
        std::string mod_Name;
        // Tested first: with both flags set the modification is a paint and no parts are swapped.
        bool changeMaterial = false;
        bool swapParts = false;
        std::vector<Modifications> mod_Variations;
        static void reflect(eng::RecordReflect<AllMods>& r) {
            r.field("mod_Name", &AllMods::mod_Name)
                .field("changeMaterial", &AllMods::changeMaterial)
                .field("swapParts", &AllMods::swapParts)
                .field("mod_Variations", &AllMods::mod_Variations);
        }
    };
    // The lists are matched by position, so a paint at index 2 needs three colorable_Objects
    // entries even when the first two modifications are swaps.
    struct EditableComponents {
        std::vector<ColorableObjects> colorable_Objects;
        std::vector<AllMods> mods;
        static void reflect(eng::RecordReflect<EditableComponents>& r) {
            r.field("colorable_Objects", &EditableComponents::colorable_Objects).field("mods", &EditableComponents::mods);
        }
    };

    EditableComponents modification_Data;
    // Position of the category, and below it of the item, under which the variations were saved.
    int category_Index = 0;
    int purchaseable_ObjectIndex = 0;

    void Start() override;

    static void reflect(eng::Reflect<ModificationLoader>& r) {
        r.field("modification_Data", &ModificationLoader::modification_Data)
            .field("category_Index", &ModificationLoader::category_Index)
            .field("purchaseable_ObjectIndex", &ModificationLoader::purchaseable_ObjectIndex);
    }
};

}  // namespace game
