#include "game/menu/menu_loading_screen.h"

#include "engine/core/engine.h"
#include "engine/ui/slider.h"
#include "game/menu/menu_rules.h"
#include "game/menu/ui_handler.h"
#include "game/services/ads_manager.h"
#include "game/services/remote_switches.h"

namespace game {

void MenuLoadingScreen::OnEnable() {
    escapeStatus = false;
    invoke("StopSlider", 2.0f);
}

void MenuLoadingScreen::Update() {
    if (loadingSlider) loadingSlider->setValue(loadingBarValue(loadingSlider->value(), engine().time().deltaTime));
}

void MenuLoadingScreen::StopSlider() {
    invoke("ShowRequiredAD", 1.0f);
    invoke("CloseLoadingScreen", 2.0f);
}

void MenuLoadingScreen::ShowRequiredAD() {
    const std::string_view key = loadingScreenSwitch(screenIndex);
    if (!key.empty() && remoteSwitch(engine(), key)) AdsManager::Instance(engine()).ShowInterstitail();
}

void MenuLoadingScreen::CloseLoadingScreen() {
    if (screenIndex == 4) {
        // The back key is free again in the next menu: a return from the level may open no
        // loading screen that would free it.
        escapeStatus = true;
        engine().scenes().loadScene(levelScene);
        return;
    }
    // Closed already (a menu step closed it early, or a walk showed it again and an earlier round
    // of its calls has closed it): closing again would close whatever extra panel opened since.
    if (gameObject().activeSelf()) scene().requireObjectOfType<UIHandler>().ExtraPanelsCloseButton();
    escapeStatus = true;
    if (loadingSlider) loadingSlider->setValue(0.0f);
}

}  // namespace game
