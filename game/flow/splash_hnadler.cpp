/*
 * Runs the splash from the saved consent value to the loading panel. Start either schedules the
 * privacy panel or, with consent on record, requests the splash ad and starts the loading timer;
 * in the first case the timer starts when ClosePrivacyPanel is called. Both ways meet in
 * CloseLoading1, which waits and then calls Up. The button handlers share declinedInPanel_, which
 * lets closing tell a decline from no answer.
 */
#include "game/flow/splash_hnadler.h"

#include "engine/core/engine.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "game/flow/saved_keys.h"
#include "game/services/ads_manager.h"

namespace game {

namespace {
constexpr float kPrivacyPanelDelay = 3.0f;  // seconds of game time after the first frame
constexpr float kLoadingPanelDelay = 1.0f;  // seconds of real time
}  // namespace

void SplashHnadler::reflect(eng::Reflect<SplashHnadler>& r) {
    r.field("PrivacyPanel", &SplashHnadler::PrivacyPanel)
        .field("loadingPanel", &SplashHnadler::loadingPanel)
        .field("privacyLink", &SplashHnadler::privacyLink)
        .method("OpenPrivacyPopUp", &SplashHnadler::OpenPrivacyPopUp)
        .method("PrivacyPopUp", &SplashHnadler::PrivacyPopUp)
        .method("OnAcceptClicked", &SplashHnadler::OnAcceptClicked)
        .method("OnDeclinedClicked", &SplashHnadler::OnDeclinedClicked)
        .method("ClosePrivacyPanel", &SplashHnadler::ClosePrivacyPanel)
        .method("OpenPrivacyURL", &SplashHnadler::OpenPrivacyURL)
        .method("showAd", &SplashHnadler::showAd)
        .method("CloseLoading1", &SplashHnadler::CloseLoading1)
        .method("Up", &SplashHnadler::Up);
}

void SplashHnadler::Start() {
    auto& prefs = engine().get<eng::PrefsStore>();
    // A first launch is stored as not given, so the test below has one value to look for.
    if (!prefs.hasKey(kDeclined)) prefs.setInt(kDeclined, 1);
    if (prefs.getInt(kDeclined) == 1) {
        OpenPrivacyPopUp();
    } else {
        // The loading timer starts right after this call returns, with no wait on a result.
        showAd();
        CloseLoading1();
    }
    AdsManager::Instance(engine()).showBanner();
}

// Scheduled by name, so the string has to match the method's name as registered in reflect.
void SplashHnadler::OpenPrivacyPopUp() { invoke("PrivacyPopUp", kPrivacyPanelDelay); }

void SplashHnadler::PrivacyPopUp() { PrivacyPanel->setActive(true); }

void SplashHnadler::OnAcceptClicked() {
    auto& prefs = engine().get<eng::PrefsStore>();
    prefs.setInt(kDeclined, 0);
    prefs.flush();
    // Clears an earlier decline, so the last button pressed decides what closing stores.
    declinedInPanel_ = false;
}

void SplashHnadler::OnDeclinedClicked() {
    auto& prefs = engine().get<eng::PrefsStore>();
    prefs.setInt(kDeclined, 1);
    prefs.flush();
    declinedInPanel_ = true;
}

void SplashHnadler::ClosePrivacyPanel() {
    // Closing is the way on to the menu, not an answer: a decline pressed just before it stands.
    if (!declinedInPanel_) engine().get<eng::PrefsStore>().setInt(kDeclined, 0);
    PrivacyPanel->setActive(false);
    CloseLoading1();
    AdsManager::Instance(engine()).ShowInterstitail();
}

void SplashHnadler::OpenPrivacyURL() {
    // Without the platform service the press does nothing.
    if (auto* app = engine().find<eng::AppServices>()) app->openLink(privacyLink);
}

void SplashHnadler::showAd() { AdsManager::Instance(engine()).Showint_splashloadings(); }

void SplashHnadler::CloseLoading1() { startSequence(waitThenUp()); }

eng::Sequence SplashHnadler::waitThenUp() {
    co_await eng::WaitForSecondsRealtime{kLoadingPanelDelay};
    Up();
}

void SplashHnadler::Up() { loadingPanel->setActive(true); }

}  // namespace game
