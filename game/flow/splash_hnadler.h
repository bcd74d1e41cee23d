// The splash scene's controller: asks for privacy consent at every launch until it is given, shows
// the top banner and the splash interstitial, then shows the loading panel, whose LoadLevelAsync
// loads the menu. One per splash scene; the ad manager and its bootstrap are in the same scene, so
// they exist before this component's first frame.
//
// Consent is the saved int "declined": 1 while not given (also after an explicit decline), 0 once
// given. Accept and decline record the choice and flush the store, so a kill right after either
// keeps it; closing the panel is the one way on to the menu and records consent, except after a
// decline pressed in the same panel, which stays recorded, so the panel asks again next launch.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class SplashHnadler : public eng::Component {
public:
    eng::GameObject* PrivacyPanel = nullptr;  // hidden at start
    eng::GameObject* loadingPanel = nullptr;  // showing it starts the menu load
    std::string privacyLink;                  // the privacy-policy page; only http(s) links are opened

    void Start() override;  // the launch decision

    void OpenPrivacyPopUp();    // PrivacyPopUp after 3 s of game time
    void PrivacyPopUp();        // shows PrivacyPanel
    void OnAcceptClicked();     // "declined" = 0, flushed
    void OnDeclinedClicked();   // "declined" = 1, flushed
    void ClosePrivacyPanel();   // records consent (unless just declined), hides the panel, goes on to the menu, asks for an interstitial
    void OpenPrivacyURL();      // privacyLink in the system's browser
    void showAd();              // the splash interstitial, under its remote switch
    void CloseLoading1();       // Up after 1 s of real time, whatever the time scale
    void Up();                  // shows loadingPanel

    static void reflect(eng::Reflect<SplashHnadler>& r);

private:
    eng::Sequence waitThenUp();
    bool declinedInPanel_ = false;  // the last choice in the open panel was decline
};

}  // namespace game
