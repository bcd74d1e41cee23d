// The ad placements of AdsManager: one remote switch each, read at the moment of the screen event.
#include "engine/core/engine.h"
#include "game/services/ads_manager.h"
#include "game/services/remote_switches.h"

namespace game {

// Shows an interstitial when the remote switch `key` is on and otherwise does nothing. The switch
// is read anew on each call and never kept, so a value that a late fetch activates counts from the
// next screen event.
void AdsManager::placement(std::string_view key) {
    // Through Instance, as every caller: a placement bound on a copy about to remove itself still
    // reaches the registered manager.
    if (remoteSwitch(engine(), key)) Instance(engine()).ShowInterstitail();
}

// Each placement is a method of its own without arguments, so a caller or a binding needs only its
// name and the key is written in one place. The key has to match an entry of kRemoteSwitchKeys
// letter for letter: RemoteSwitches answers false for a key it does not hold, so a misspelt one
// would show no ad and report nothing.
void AdsManager::Showint_splashloadings() { placement("interstitial_splashloading"); }
void AdsManager::Showint_gameplayloading() { placement("interstitial_gameplayloading"); }
void AdsManager::Showint_modeselection() { placement("interstitial_modeselection"); }
void AdsManager::Showint_levelselection() { placement("interstitial_levelselection"); }
void AdsManager::Showint_store() { placement("interstitial_store"); }
void AdsManager::Showint_storeparts1() { placement("interstitial_storeparts1"); }
void AdsManager::Showint_storeparts2() { placement("interstitial_storeparts2"); }
void AdsManager::Showint_storeparts3() { placement("interstitial_storeparts3"); }
void AdsManager::Showint_dailyreward() { placement("interstitial_dailyreward"); }
void AdsManager::Showint_setting() { placement("interstitial_setting"); }
void AdsManager::Showint_userprofile() { placement("interstitial_userprofile"); }
void AdsManager::Showint_extra1() { placement("interstitial_extra1"); }
void AdsManager::Showint_extra2() { placement("interstitial_extra2"); }
void AdsManager::Showint_extra3() { placement("interstitial_extra3"); }

// placement() is left out, as it takes a key. A new placement needs three things in step: its
// method above, its key in kRemoteSwitchKeys for the default, and its name here.
void AdsManager::reflectPlacements(eng::Reflect<AdsManager>& r) {
    r.method("Showint_splashloadings", &AdsManager::Showint_splashloadings)
        .method("Showint_gameplayloading", &AdsManager::Showint_gameplayloading)
        .method("Showint_modeselection", &AdsManager::Showint_modeselection)
        .method("Showint_levelselection", &AdsManager::Showint_levelselection)
        .method("Showint_store", &AdsManager::Showint_store)
        .method("Showint_storeparts1", &AdsManager::Showint_storeparts1)
        .method("Showint_storeparts2", &AdsManager::Showint_storeparts2)
        .method("Showint_storeparts3", &AdsManager::Showint_storeparts3)
        .method("Showint_dailyreward", &AdsManager::Showint_dailyreward)
        .method("Showint_setting", &AdsManager::Showint_setting)
        .method("Showint_userprofile", &AdsManager::Showint_userprofile)
        .method("Showint_extra1", &AdsManager::Showint_extra1)
        .method("Showint_extra2", &AdsManager::Showint_extra2)
        .method("Showint_extra3", &AdsManager::Showint_extra3);
}

}  // namespace game
