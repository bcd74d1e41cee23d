// The menu's controller: the line of six panels walked by next, previous and the back key, the
// extra panels opened in front of them, the garage (browsing, prices, purchases), the two
// modification panels (paint and part swap previews), the level map, and the buttons that quit,
// share or open the store page. One per menu scene, on the menu's controller object.
//
// Panels, by index of `uIPanels`: 0 before the main panel (quit), 1 main, 2 garage, 3 modification 0
// (paint), 4 modification 1 (part swap), 5 level map. Extra panels, by index of `extraUIPanels`:
// 0 short of cash, 1 a panel whose opening may show an interstitial, 3 and 4 shown with the main
// panel and every later one, 5 the menu loading screen (MenuLoadingScreen).
//
// Operations are spread over ui_handler.cpp (start-up, panel flow, extra buttons),
// ui_handler_garage.cpp, ui_handler_mods.cpp and ui_handler_levels.cpp. Index faults in the
// configuration raise a ContentError where they are met, leaving what was done before in place.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/flow/flow_state.h"
#include "game/menu/catalogue_records.h"

namespace eng {
class Camera;
class Text;
}  // namespace eng

namespace game {

class CameraFocusHandler;
class MenuLoadingScreen;

class UIHandler : public eng::Component {
public:
    // One entry of the panel line; an absent reference is null.
    struct UIPanelHandler {
        eng::GameObject* basePanel = nullptr;
        eng::GameObject* nextPanel = nullptr;      // null for the last panel
        eng::GameObject* previousPanel = nullptr;
        eng::GameObject* extraPanel = nullptr;     // the extra panel open in front of it
    };
    using Modifications = CatalogueRecords::Modifications;
    using AllMods = CatalogueRecords::AllMods;
    using ColorableObjects = CatalogueRecords::ColorableObjects;
    using EditableComponents = CatalogueRecords::EditableComponents;
    using Purchaseables = CatalogueRecords::Purchaseables;
    using Purchaseable_Categories = CatalogueRecords::Purchaseable_Categories;
    // One level of the level map, index L.
    struct LevelsHandler {
        std::string name;                            // label only
        eng::GameObject* lockImage = nullptr;        // shown while locked
        std::vector<eng::GameObject*> level_Stars;   // the first s shown for s stars
        eng::GameObject* level_Button = nullptr;     // carries a button bound to LoadLevel(L)
        static void reflect(eng::RecordReflect<LevelsHandler>& r) {
            r.field("name", &LevelsHandler::name)
                .field("lockImage", &LevelsHandler::lockImage)
                .field("level_Stars", &LevelsHandler::level_Stars)
                .field("level_Button", &LevelsHandler::level_Button);
        }
    };

    // Panel flow.
    std::vector<eng::GameObject*> uIPanels;        // the six panels in flow order
    std::vector<UIPanelHandler> uIPanelsFlow;      // built at start, one entry per panel
    int uICounter = 1;                             // the panel shown now
    std::vector<eng::GameObject*> extraUIPanels;   // extra panels 0 to 5
    int extraPanelCounter = 0;                     // the extra panel opened last
    std::vector<eng::GameObject*> add_Ons;         // entry 0: the settings panel
    // Garage.
    std::vector<Purchaseable_Categories> purchaseable_Categories;
    int category_Selected = 0;
    bool isModify = false;     // false: items are shown; true: variations of modification modSelected
    int modSelected = 0;
    int variation_Selected = 0;
    eng::Text* priceText = nullptr;
    eng::Text* playerCashText = nullptr;
    eng::GameObject* priceBG = nullptr;
    eng::GameObject* buyButton = nullptr;
    eng::GameObject* shopNextButton = nullptr;
    std::vector<int> lastSelectedObject;  // per category, the item restored after the modification pass
    // Level map.
    std::vector<LevelsHandler> levels_Data;
    static inline int& levelSelected = FlowState::levelSelected;  // 0-based index of the chosen level (process-wide)
    // Sharing and links.
    std::string storeLink = "https://tarvolt.example.org/store/tarvolt";  // the game's store page
    std::string moreGamesLink = "https://tarvolt.example.org/store";      // the maker's store page
    eng::GameObject* shareMessage = nullptr;  // a short notice shown after "Share"
    float shareMessageSeconds = 2.5f;         // seconds of game time the notice stays

    void Start() override;   // the menu's start-up
    // The back key, after every Update: a page over the menu's panels that takes the key for
    // itself (the settings' keys page) has had it first.
    void LateUpdate() override;

    // Panel flow.
    void GenerateUIFlow();
    void NextButton();
    void PreviousButton();
    void ExtraPanelsHandlerButton(int panelNo);
    void ExtraPanelsCloseButton();
    void LoadLevel(int levelIndex);
    void ExtraButtonsCodeHandler(std::string name);
    void HideShareMessage();
    // Garage.
    void InitializeMisc();
    void ShopItemsNavigation(std::string direction);
    void Category_Index(int index);
    void BuyButton();
    // Modifications.
    void Open_Mod(int mod_Index);
    void Apply_Modifications(int variation_Index);
    // Level map.
    void InitializeStars(int index);

    static void reflect(eng::Reflect<UIHandler>& r);

    // Steps of the start-up and of the panel steps, public for the menu's tests.
    void restoreShownVehicle();
    eng::Sequence LoadModification();
    void unlockPass();
    void PurchaseCheck();

private:
    void NextButtonExtraTaskHandler(int index);
    void PreviousButtonExtraTaskHandler(int index);
    void applyStored(int variation_Index);  // Apply_Modifications of a stored value, its faults logged
    void playClick();
    UIPanelHandler& current();
    Purchaseables& shownItem();
    MenuLoadingScreen& loadingScreen() const;
    void setScreenIndex(int screenIndex);
    eng::GameObject* cameraRig() const;
    void switchCameras(bool focusOn);
    void setFocusTarget(int targetIndex);
    void show(eng::GameObject* go, bool on);
    long long clickFrame_ = -1;  // the frame of the last click sound
    bool dressing_ = false;      // the modification pass runs: its price checks record no selection
};

}  // namespace game
