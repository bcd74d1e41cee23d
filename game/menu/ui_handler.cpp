/*
 * Runs the menu's panel line, and the start-up that brings it to the right panel. uICounter names
 * the shown panel and indexes uIPanelsFlow, whose entries hold the neighbours and the extra panel
 * open in front. A step swaps two panels, moves the counter, lets a task handler open the loading
 * screen or set up camera and modification, and ends in PurchaseCheck so that price and buy button
 * match the new state. GenerateUIFlow has to run before any step, since the steps read the list it
 * builds.
 */
#include "game/menu/ui_handler.h"

#include "engine/core/engine.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/render/orbit_control.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/driving/camera_focus_handler.h"
#include "game/flow/flow_state.h"
#include "game/flow/saved_keys.h"
#include "game/menu/menu_loading_screen.h"
#include "game/menu/menu_rules.h"
#include "game/services/ads_manager.h"
#include "game/services/remote_switches.h"

namespace game {

namespace {
// The task handlers switch on fixed panel numbers up to 5, so a change here means going through
// their cases too.
constexpr int kPanels = 6;
constexpr int kLoadingPanel = 5;
constexpr int kInterstitialPanel = 1;
constexpr std::string_view kShareTitle = "Tarvolt";
}  // namespace

void UIHandler::reflect(eng::Reflect<UIHandler>& r) {
    r.field("uIPanels", &UIHandler::uIPanels)
        .field("extraUIPanels", &UIHandler::extraUIPanels)
        .field("add_Ons", &UIHandler::add_Ons)
        .field("purchaseable_Categories", &UIHandler::purchaseable_Categories)
        .field("priceText", &UIHandler::priceText)
        .field("playerCashText", &UIHandler::playerCashText)
        .field("priceBG", &UIHandler::priceBG)
        .field("buyButton", &UIHandler::buyButton)
        .field("shopNextButton", &UIHandler::shopNextButton)
        .field("levels_Data", &UIHandler::levels_Data)
        .field("storeLink", &UIHandler::storeLink)
        .field("moreGamesLink", &UIHandler::moreGamesLink)
        .field("shareMessage", &UIHandler::shareMessage)
        .field("shareMessageSeconds", &UIHandler::shareMessageSeconds)
        .method("NextButton", &UIHandler::NextButton)
        .method("PreviousButton", &UIHandler::PreviousButton)
        .method("ExtraPanelsHandlerButton", &UIHandler::ExtraPanelsHandlerButton)
        .method("ExtraPanelsCloseButton", &UIHandler::ExtraPanelsCloseButton)
        .method("LoadLevel", &UIHandler::LoadLevel)
        .method("ExtraButtonsCodeHandler", &UIHandler::ExtraButtonsCodeHandler)
        .method("HideShareMessage", &UIHandler::HideShareMessage)
        .method("ShopItemsNavigation", &UIHandler::ShopItemsNavigation)
        .method("Category_Index", &UIHandler::Category_Index)
        .method("BuyButton", &UIHandler::BuyButton)
        .method("Open_Mod", &UIHandler::Open_Mod)
        .method("Apply_Modifications", &UIHandler::Apply_Modifications)
        .method("InitializeStars", &UIHandler::InitializeStars);
}

void UIHandler::Start() {
    if (auto* app = engine().find<eng::AppServices>()) app->setKeepScreenAwake(true);
    InitializeMisc();
    GenerateUIFlow();
    // Must come before the dressing pass, which visits every item and then puts each category back
    // to the index kept in lastSelectedObject. With car 3 stored, the walk ends on 3, the pass
    // moves the selection through all cars, and 3 is selected again afterwards.
    restoreShownVehicle();
    startSequence(LoadModification());  // runs to its end here: it never waits
    if (FlowState::fromNextLButton) {
        // With six panels this makes four steps, from panel 1 to panel 5. The flag is cleared only
        // after the walk, because the step into panel 2 reads it to leave the loading screen
        // closed.
        for (int i = 0; i < static_cast<int>(uIPanels.size()) - 2; ++i) NextButton();
        FlowState::fromNextLButton = false;
    } else if (FlowState::fromNextGButton) {
        NextButton();
        FlowState::fromNextGButton = false;
    }
}

void UIHandler::LateUpdate() {
    if (engine().input().backPressed() && MenuLoadingScreen::escapeStatus) PreviousButton();
}

void UIHandler::GenerateUIFlow() {
    if (uIPanels.size() != kPanels) throw eng::ContentError("the menu needs exactly six panels");
    const int n = static_cast<int>(uIPanels.size());
    // Rebuilding the list also forgets which extra panel was open in front of each panel.
    uIPanelsFlow.assign(uIPanels.size(), UIPanelHandler{});
    for (int i = 0; i < n; ++i) {
        const PanelLinks links = panelLinks(i, n);
        auto& e = uIPanelsFlow[static_cast<size_t>(i)];
        e.basePanel = uIPanels[static_cast<size_t>(i)];
        e.nextPanel = links.next < 0 ? nullptr : uIPanels[static_cast<size_t>(links.next)];
        e.previousPanel = uIPanels[static_cast<size_t>(links.previous)];
    }
}

void UIHandler::NextButton() {
    // Closing the extra panel does not end the step here, unlike in PreviousButton. The start-up
    // walk relies on this: the loading screen opened on panel 3 is closed by the step to panel 4.
    if (current().extraPanel) ExtraPanelsCloseButton();
    UIPanelHandler& e = current();
    if (!e.nextPanel) return;  // the last panel has nowhere further to go
    show(e.basePanel, false);
    show(e.nextPanel, true);
    // The counter moves before the task handler runs, so that an extra panel opened there is
    // recorded on the panel just entered, not on the one left behind.
    ++uICounter;
    NextButtonExtraTaskHandler(uICounter);
    PurchaseCheck();
}

void UIHandler::PreviousButton() {
    // With an extra panel open, a back press closes only that and stays on the same panel.
    if (current().extraPanel) {
        ExtraPanelsCloseButton();
        return;
    }
    // Panel 0 has nothing before it, so going back from it leads forward to panel 1, with the
    // tasks of a normal forward step.
    if (uICounter < 1) {
        NextButton();
        return;
    }
    UIPanelHandler& e = current();
    show(e.basePanel, false);
    show(e.previousPanel, true);
    auto& cat = eng::at(purchaseable_Categories, category_Selected, "purchaseable_Categories");
    // Puts the saved variation back on the model, so a preview that was not bought does not
    // outlast its panel. It must run before the task handler, which may change modSelected:
    // leaving panel 4, modification 1 is restored first and only then is modification 0 opened.
    applyStored(engine().get<eng::PrefsStore>().getInt(appliedVariationKey(category_Selected, cat.item_Selected, modSelected)));
    // Gets the number of the panel being left, whereas the forward handler gets the one being
    // entered.
    PreviousButtonExtraTaskHandler(uICounter);
    --uICounter;
    PurchaseCheck();
}

void UIHandler::NextButtonExtraTaskHandler(int index) {
    playClick();
    switch (index) {
        case 1:
            show(eng::at(extraUIPanels, 3, "extraUIPanels"), true);
            show(eng::at(extraUIPanels, 4, "extraUIPanels"), true);
            break;
        case 2:
            // When the start-up walk passes through on return from a level, the garage appears
            // without a loading screen.
            if (!FlowState::fromNextLButton && !FlowState::fromNextGButton) {
                ExtraPanelsHandlerButton(kLoadingPanel);
                setScreenIndex(0);
            }
            break;
        case 3:
            ExtraPanelsHandlerButton(kLoadingPanel);
            // The screen index is separate from the panel number: 0 for the garage, 1 for both
            // modification panels, 3 for the level map and 4 for a chosen level.
            setScreenIndex(1);
            switchCameras(true);
            Open_Mod(0);
            break;
        case 4:
            ExtraPanelsHandlerButton(kLoadingPanel);
            setScreenIndex(1);
            setFocusTarget(2);
            Open_Mod(1);
            break;
        case 5:
            ExtraPanelsHandlerButton(kLoadingPanel);
            setScreenIndex(3);
            break;
        default: break;
    }
}

void UIHandler::PreviousButtonExtraTaskHandler(int index) {
    playClick();
    switch (index) {
        case 1:
            show(eng::at(extraUIPanels, 3, "extraUIPanels"), false);
            show(eng::at(extraUIPanels, 4, "extraUIPanels"), false);
            break;
        case 3:
            switchCameras(false);
            // PurchaseCheck, which follows in PreviousButton, then judges the car itself again
            // instead of a variation.
            isModify = false;
            break;
        case 4:
            setFocusTarget(0);
            Open_Mod(0);
            break;
        case 5: Open_Mod(1); break;
        default: break;
    }
}

void UIHandler::ExtraPanelsHandlerButton(int panelNo) {
    playClick();
    UIPanelHandler& e = current();
    // A panel has at most one extra panel in front of it, so opening another replaces the first.
    if (e.extraPanel) show(e.extraPanel, false);
    eng::GameObject* panel = eng::at(extraUIPanels, panelNo, "extraUIPanels");
    show(panel, true);
    e.extraPanel = panel;
    extraPanelCounter = panelNo;
    if (panelNo == kInterstitialPanel && remoteSwitch(engine(), "interstitial_setting")) AdsManager::Instance(engine()).ShowInterstitail();
}

void UIHandler::ExtraPanelsCloseButton() {
    playClick();
    show(eng::at(extraUIPanels, extraPanelCounter, "extraUIPanels"), false);
    current().extraPanel = nullptr;
}

// Loads no scene itself: it stores the 0-based choice in FlowState's process-wide value and opens
// the loading screen with index 4.
void UIHandler::LoadLevel(int levelIndex) {
    levelSelected = levelIndex;
    ExtraPanelsHandlerButton(kLoadingPanel);
    setScreenIndex(4);
}

void UIHandler::ExtraButtonsCodeHandler(std::string name) {
    playClick();
    auto* app = engine().find<eng::AppServices>();
    if (name == "QuitYes") {
        if (app) app->quit();
    } else if (name == "Share") {
        const bool shared = app && app->share(kShareTitle, storeLink);
        if (shared && shareMessage) {
            show(shareMessage, true);
            // A repeated share restarts the full delay. With 2.5 seconds set and a second share 2
            // seconds after the first, the older call would otherwise hide the notice half a
            // second later.
            cancelInvoke("HideShareMessage");
            invoke("HideShareMessage", shareMessageSeconds);
        }
    } else if (name == "MoreGames") {
        if (app) app->openLink(moreGamesLink);
        ExtraPanelsCloseButton();
    }
}

void UIHandler::HideShareMessage() { show(shareMessage, false); }

void UIHandler::playClick() {
    // Several steps of one press each ask for the click; one sound a frame is what the player hears.
    if (clickFrame_ == engine().time().frameCount) return;
    clickFrame_ = engine().time().frameCount;
    if (auto* ui = engine().find<eng::UiSystem>()) ui->playClickSound();
}

UIHandler::UIPanelHandler& UIHandler::current() { return eng::at(uIPanelsFlow, uICounter, "uIPanelsFlow"); }

MenuLoadingScreen& UIHandler::loadingScreen() const {
    auto* screen = eng::at(extraUIPanels, kLoadingPanel, "extraUIPanels")->getComponent<MenuLoadingScreen>();
    if (!screen) throw eng::ContentError("extra panel 5 carries no MenuLoadingScreen");
    return *screen;
}

void UIHandler::setScreenIndex(int screenIndex) { loadingScreen().screenIndex = screenIndex; }

eng::GameObject* UIHandler::cameraRig() const {
    eng::Camera* cam = eng::Camera::main(scene());
    if (!cam || !cam->gameObject().parent()) throw eng::ContentError("the menu camera has no rig");
    return cam->gameObject().parent();
}

// Orbiting and focusing are switched in opposite directions, so the two components do not both
// steer the rig. A component the rig lacks is skipped here, while setFocusTarget raises an error
// for a missing focus handler.
void UIHandler::switchCameras(bool focusOn) {
    eng::GameObject* rig = cameraRig();
    if (auto* orbit = rig->getComponent<eng::OrbitControl>()) orbit->setEnabled(!focusOn);
    if (auto* focus = rig->getComponent<CameraFocusHandler>()) focus->setEnabled(focusOn);
}

void UIHandler::setFocusTarget(int targetIndex) {
    auto* focus = cameraRig()->getComponent<CameraFocusHandler>();
    if (!focus) throw eng::ContentError("the menu camera rig carries no CameraFocusHandler");
    focus->targetIndex = targetIndex;
}

// A null object is skipped, so widgets left unset in the scene need no check at each call.
void UIHandler::show(eng::GameObject* go, bool on) {
    if (go) go->setActive(on);
}

}  // namespace game
