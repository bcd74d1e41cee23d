/*
 * Awake restores normal game speed and, once per process, passes the ids and sizes held here to
 * the AdsManager. The other methods forward single operations to that same manager, which they
 * look up through AdsManager::Instance on each call instead of keeping a pointer. Instance throws
 * when no manager can be found, so these calls need one registered or present in the loaded scene.
 */
#include "game/services/ad_initialize.h"

#include "engine/core/engine.h"
#include "game/services/ads_manager.h"

namespace game {

// Awake clears this and nothing in the class sets it back, so an adInitialize created by a later
// scene skips the set-up.
bool adInitialize::initializeOnce = true;

void adInitialize::reflect(eng::Reflect<adInitialize>& r) {
    r.field("BannerId", &adInitialize::BannerId)
        .field("InterstitialId", &adInitialize::InterstitialId)
        .field("vidid", &adInitialize::vidid)
        .field("admobRewardedVideo", &adInitialize::admobRewardedVideo)
        .field("smallNativeID", &adInitialize::smallNativeID)
        .field("smallwidth", &adInitialize::smallwidth)
        .field("smallheight", &adInitialize::smallheight)
        .field("smallNativePosition", &adInitialize::smallNativePosition)
        .field("mediumNativeID", &adInitialize::mediumNativeID)
        .field("mediumwidth", &adInitialize::mediumwidth)
        .field("mediumheight", &adInitialize::mediumheight)
        .field("mediumNativePosition", &adInitialize::mediumNativePosition)
        .field("largeNativeID", &adInitialize::largeNativeID)
        .field("largewidth", &adInitialize::largewidth)
        .field("largeheight", &adInitialize::largeheight)
        .field("largeNativePosition", &adInitialize::largeNativePosition)
        .method("showAdmobBanner", &adInitialize::showAdmobBanner)
        .method("hideAdmobBanner", &adInitialize::hideAdmobBanner)
        .method("showAdmobInterstitial", &adInitialize::showAdmobInterstitial)
        .method("hideInterstitial", &adInitialize::hideInterstitial)
        .method("requestAdmobRewarded", &adInitialize::requestAdmobRewarded)
        .method("showAdmobRewarded", &adInitialize::showAdmobRewarded)
        .method("Showadmobrewarded", &adInitialize::Showadmobrewarded)
        .method("showVidAD", &adInitialize::showVidAD)
        .method("showRewardedVidAD", &adInitialize::showRewardedVidAD)
        .method("showSmallNativeAd", &adInitialize::showSmallNativeAd)
        .method("showmediumNativeAd", &adInitialize::showmediumNativeAd)
        .method("showlargeNativeAd", &adInitialize::showlargeNativeAd)
        .method("hideSmallNativeAd", &adInitialize::hideSmallNativeAd)
        .method("hideMediumNativeAd", &adInitialize::hideMediumNativeAd)
        .method("hideLargeNativeAd", &adInitialize::hideLargeNativeAd)
        .method("showApplovinAD", &adInitialize::showApplovinAD)
        .method("showHeyzap", &adInitialize::showHeyzap)
        .method("showTestSuite", &adInitialize::showTestSuite);
}

void adInitialize::Awake() {
    // Stands before the once-only test so that every creation resets the speed, including those
    // that skip the ad set-up.
    engine().time().timeScale = 1.0f;
    if (!initializeOnce) return;
    initializeOnce = false;
    // Works even if the manager's own Awake has not run yet, because Instance searches the scene
    // and registers what it finds.
    AdsManager& ads = AdsManager::Instance(engine());
    // One id serves both banners: this call makes the top one, the next the bottom one, and both
    // start hidden.
    ads.initAdmobBanner(BannerId);
    ads.initAdmobBanner2(BannerId);
    ads.initAdmobInterstitial(InterstitialId);
    ads.InitVidadd(vidid);
    // The three native calls only store their settings, and an empty id leaves that slot as it
    // was.
    ads.initSmallNativeAd(smallNativeID, smallwidth, smallheight, smallNativePosition);
    ads.initMediumNativeAd(mediumNativeID, mediumwidth, mediumheight, mediumNativePosition);
    ads.initLargeNativeAd(largeNativeID, largewidth, largeheight, largeNativePosition);
    // Besides starting a load, this stores the id that later reloads use and subscribes the reward
    // handlers.
    ads.RequestRewardBasedVideo(admobRewardedVideo);
}

void adInitialize::showAdmobBanner() { AdsManager::Instance(engine()).showBanner(); }
void adInitialize::hideAdmobBanner() { AdsManager::Instance(engine()).hideBanner(); }
// Shows at once if an interstitial is loaded, otherwise when the next load completes.
void adInitialize::showAdmobInterstitial() { AdsManager::Instance(engine()).ShowInterstitail(); }
// Withdraws a show that is still waiting for its load; an interstitial already on screen is not
// closed.
void adInitialize::hideInterstitial() { AdsManager::Instance(engine()).HideAdmobInterstitial(); }
void adInitialize::requestAdmobRewarded() { AdsManager::Instance(engine()).RequestRewardBasedVideo(admobRewardedVideo); }
// If no video is loaded, this call only requests one, and another call is needed to show it.
void adInitialize::showAdmobRewarded() { AdsManager::Instance(engine()).ShowRewardBasedVideo(); }
void adInitialize::showVidAD() { AdsManager::Instance(engine()).ShowVidADS(); }
// When no video is ready, the level is told so after one second.
void adInitialize::showRewardedVidAD() { AdsManager::Instance(engine()).ShowRewardedVidADS(); }
void adInitialize::showSmallNativeAd() { AdsManager::Instance(engine()).showNativeAds("small"); }
void adInitialize::showmediumNativeAd() { AdsManager::Instance(engine()).showNativeAds("medium"); }
void adInitialize::showlargeNativeAd() { AdsManager::Instance(engine()).showNativeAds("large"); }
void adInitialize::hideSmallNativeAd() { AdsManager::Instance(engine()).hideSmallNativeAd(); }
void adInitialize::hideMediumNativeAd() { AdsManager::Instance(engine()).hideMediumNativeAd(); }
void adInitialize::hideLargeNativeAd() {
    AdsManager::Instance(engine()).hideLargeNativeAd();
    engine().log().info("hide large native ad");
}
void adInitialize::showApplovinAD() { AdsManager::Instance(engine()).ShowApLovinRewardedVideo(); }

}  // namespace game
