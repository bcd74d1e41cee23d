// The garage catalogue's records: categories of items, each item's modifications (paints and part
// swaps) and their variations. Plain values held in arrays, read from scene data. The indices of
// these arrays are the category, item, modification and variation of the saved keys, so the
// menu's catalogue and every copy of it (Customizer, each car's ModificationLoader) must list
// them in the same order; tools/content/catalogue.json is the one source they are generated from.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/render/mesh_desc.h"

namespace game {

struct CatalogueRecords {
    // One variation of a modification.
    struct Modifications {
        int mod_Price = 0;                        // cash price
        eng::MaterialDesc mod_Material;           // a paint's material
        std::vector<eng::GameObject*> mod_Meshs;  // a part swap's parts, shown for this variation
        static void reflect(eng::RecordReflect<Modifications>& r) {
            r.field("mod_Price", &Modifications::mod_Price)
                .field("mod_Material", &Modifications::mod_Material)
                .field("mod_Meshs", &Modifications::mod_Meshs);
        }
    };
    // One modification: a paint (changeMaterial) or a part swap (swapParts, read only when not a paint).
    struct AllMods {
        std::string mod_Name;  // label only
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
    // The parts a paint modification repaints; entry M of an item belongs to its modification M.
    struct ColorableObjects {
        std::string name;                           // label only
        std::vector<eng::GameObject*> mesh_Object;  // each carries a mesh renderer
        static void reflect(eng::RecordReflect<ColorableObjects>& r) {
            r.field("name", &ColorableObjects::name).field("mesh_Object", &ColorableObjects::mesh_Object);
        }
    };
    struct EditableComponents {
        std::vector<ColorableObjects> colorable_Objects;
        std::vector<AllMods> mods;
        static void reflect(eng::RecordReflect<EditableComponents>& r) {
            r.field("colorable_Objects", &EditableComponents::colorable_Objects).field("mods", &EditableComponents::mods);
        }
    };
    // One item of a category.
    struct Purchaseables {
        std::string name;                      // label only
        int price = 0;                         // cash price
        eng::GameObject* mesh_Object = nullptr;  // the showroom model
        eng::GameObject* specs_Panel = nullptr;  // not read by any operation
        EditableComponents purchaseable_Customization;
        static void reflect(eng::RecordReflect<Purchaseables>& r) {
            r.field("name", &Purchaseables::name)
                .field("price", &Purchaseables::price)
                .field("mesh_Object", &Purchaseables::mesh_Object)
                .field("specs_Panel", &Purchaseables::specs_Panel)
                .field("purchaseable_Customization", &Purchaseables::purchaseable_Customization);
        }
    };
    struct Purchaseable_Categories {
        std::string name;  // label only
        std::vector<Purchaseables> purchaseable_Objects;
        int item_Selected = 0;  // the item shown now; run-time state, configured 0
        static void reflect(eng::RecordReflect<Purchaseable_Categories>& r) {
            r.field("name", &Purchaseable_Categories::name)
                .field("purchaseable_Objects", &Purchaseable_Categories::purchaseable_Objects)
                .field("item_Selected", &Purchaseable_Categories::item_Selected);
        }
    };
};

// Dresses `item` with variation `variation` of its modification `mod`: a paint fills every
// material slot of the modification's parts, a part swap shows that variation's parts and hides
// the other variations' (a part listed twice ends as the last listing decides); a modification of
// neither kind does nothing. Returns whether it was a paint or a swap. Indices beyond a list, or a
// painted part without a mesh renderer, raise a ContentError after what was done before.
bool dressItem(const CatalogueRecords::Purchaseables& item, int mod, int variation);

}  // namespace game
