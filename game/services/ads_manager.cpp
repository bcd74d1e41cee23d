/*
 * Turns the game's ad requests into calls on the engine's primary and video networks, and brings
 * their events back into the game. The init methods create a banner or the interstitial and start
 * its first load, so they must run before the matching show, hide and request methods, which
 * otherwise throw a ContentError. The interstitial and the primary network's rewarded video reload
 * after each close, so the next one is fetched ahead of need. Video network results go to the open
 * scene's GameplayHandler, while a primary network reward is stored in the preferences.
 */
#include "game/services/ads_manager.h"

#include <sstream>

#include "engine/core/engine.h"
#include "engine/platform/ads/ad_networks.h"
#include "engine/platform/ads/banner_view.h"
#include "engine/platform/ads/interstitial_ad.h"
#include "engine/platform/ads/rewarded_video.h"
#include "engine/platform/prefs_store.h"
#include "game/flow/saved_keys.h"
#include "game/level/gameplay_handler.h"

namespace game {

// Set by Awake or Instance, whichever comes first, and cleared by OnDestroy so that a later
// manager can register.
AdsManager* AdsManager::_instance = nullptr;

namespace {
constexpr const char* kVideoPlacement = "video";  // the video network's default placement
}

void AdsManager::reflect(eng::Reflect<AdsManager>& r) {
    r.method("showBanner", &AdsManager::showBanner)
        .method("hideBanner", &AdsManager::hideBanner)
        .method("ShowBanneratBottom", &AdsManager::ShowBanneratBottom)
        .method("hideBanner2", &AdsManager::hideBanner2)
        .method("requestInterstitial", &AdsManager::requestInterstitial)
        .method("ShowInterstitail", &AdsManager::ShowInterstitail)
        .method("HideAdmobInterstitial", &AdsManager::HideAdmobInterstitial)
        .method("ShowVidADS", &AdsManager::ShowVidADS)
        .method("showVid", &AdsManager::showVid)
        .method("showVidAdmob", &AdsManager::showVidAdmob)
        .method("Levelcomplete", &AdsManager::Levelcomplete)
        .method("ShowRewardBasedVideo", &AdsManager::ShowRewardBasedVideo)
        .method("ShowRewardedVidADS", &AdsManager::ShowRewardedVidADS)
        .method("NoVideo", &AdsManager::NoVideo)
        .method("onAppLovinEventReceived", &AdsManager::onAppLovinEventReceived);
    reflectPlacements(r);
}

// May run before the found object's own Awake; that Awake then sees itself registered and changes
// nothing.
AdsManager& AdsManager::Instance(eng::Engine& engine) {
    if (_instance) return *_instance;
    auto* found = engine.scene().findObjectOfType<AdsManager>();
    if (!found) throw eng::ContentError("no AdsManager among the loaded scene's objects");
    _instance = found;
    found->gameObject().dontDestroyOnLoad();
    return *found;
}

void AdsManager::Awake() {
    if (!_instance) {
        _instance = this;
        gameObject().dontDestroyOnLoad();
    } else if (_instance != this) {
        // A second manager, such as one from a scene loaded again, removes its whole object; the
        // first keeps its loaded ads and subscriptions.
        scene().destroy(gameObject());
    }
}

void AdsManager::OnDestroy() {
    // The comparison matters for a duplicate destroyed by Awake: it must not clear the surviving
    // manager's registration.
    if (_instance == this) _instance = nullptr;
    // The networks outlive this component only at engine shutdown; their handlers point here.
    for (auto& [ad, id] : interstitialSubs_) ad->unsubscribe(id);
    // Null until the first RequestRewardBasedVideo, and until then there are no subscriptions to
    // remove.
    if (rewardBasedVideo)
        for (auto id : rewardedSubs_) rewardBasedVideo->unsubscribe(id);
}

eng::PrimaryAdNetwork& AdsManager::primary() const { return engine().get<eng::AdNetworks>().primary(); }
eng::VideoAdNetwork& AdsManager::video() const { return engine().get<eng::AdNetworks>().video(); }

// Wraps `f` in a callable that takes whatever arguments the event brings. It keeps `this` and the
// bare pointer `what`, so `what` must outlive the subscription (the callers pass string literals),
// and OnDestroy has to unsubscribe what was built here.
template <class F>
auto AdsManager::guarded(const char* what, F f) {
    return [this, what, f](auto&&... args) { engine().guard(*this, what, [&] { f(args...); }); };
}

// Requests the banner early but leaves it hidden; it takes a showBanner to put it on screen.
void AdsManager::initAdmobBanner(std::string admobID) {
    bannerView = &primary().createBanner(admobID, eng::BannerSize::Standard, eng::BannerPosition::Top);
    bannerView->load(createAdRequest());
    bannerView->hide();
}

void AdsManager::initAdmobBanner2(std::string admobID) {
    bannerView2 = &primary().createBanner(admobID, eng::BannerSize::Standard, eng::BannerPosition::Bottom);
    bannerView2->load(createAdRequest());
    bannerView2->hide();
}

void AdsManager::showBanner() {
    if (!bannerView) throw eng::ContentError("showBanner before the top banner was created");
    bannerView->show();
}
void AdsManager::hideBanner() {
    if (!bannerView) throw eng::ContentError("hideBanner before the top banner was created");
    bannerView->hide();
}
void AdsManager::ShowBanneratBottom() {
    if (!bannerView2) throw eng::ContentError("ShowBanneratBottom before the bottom banner was created");
    bannerView2->show();
}
void AdsManager::hideBanner2() {
    if (!bannerView2) throw eng::ContentError("hideBanner2 before the bottom banner was created");
    bannerView2->hide();
}

void AdsManager::initAdmobInterstitial(std::string interstitialID) {
    interstitial = &primary().createInterstitial(interstitialID);
    interstitial->load(createAdRequest());
    // Each id is stored with the ad it came from, so OnDestroy unsubscribes from the right object
    // even if `interstitial` has since been pointed at another.
    interstitialSubs_.emplace_back(interstitial, interstitial->onClosed(guarded("admobClosed", [this] { admobClosed(); })));
    interstitialSubs_.emplace_back(interstitial, interstitial->onLoaded(guarded("interstitialLoaded", [this] { interstitialLoaded(); })));
}

void AdsManager::requestInterstitial() {
    if (!interstitial) throw eng::ContentError("requestInterstitial before the interstitial was created");
    interstitial->load(createAdRequest());
}

void AdsManager::ShowInterstitail() {
    if (!interstitial) throw eng::ContentError("ShowInterstitail before the interstitial was created");
    if (interstitial->isLoaded()) {
        interstitial->show();
    } else {
        // Set before the request, so that a load completing at any moment after it finds the wish
        // recorded. It is a flag and not a count: two calls while nothing is loaded lead to one
        // show.
        showAdmobInsterstitial = true;
        requestInterstitial();
    }
}

// Withdraws a show that is still waiting for its load; an interstitial already on screen stays.
void AdsManager::HideAdmobInterstitial() { showAdmobInsterstitial = false; }

void AdsManager::admobClosed() {
    engine().log().info("interstitial closed.");
    requestInterstitial();
}

void AdsManager::interstitialLoaded() {
    // Loads started by initAdmobInterstitial or admobClosed are only stock for later and normally
    // stop here.
    if (!showAdmobInsterstitial) return;
    // Cleared before the show, or the reload after closing would show another ad unasked: ask
    // (true), loaded (false, shown), closed, reloaded, and this time the handler returns above.
    showAdmobInsterstitial = false;
    interstitial->show();
}

void AdsManager::initSmallNativeAd(const std::string& nativeID, int width, int height, int smallNativePos) {
    // An empty id leaves the slot's earlier id, size and position untouched.
    if (nativeID.empty()) return;
    nativeAdID = nativeID;
    Nativewidth = width;
    Nativeheight = height;
    smallADPos = smallNativePos;
}

void AdsManager::initMediumNativeAd(const std::string& nativeID, int width, int height, int NativeAdPosition) {
    if (nativeID.empty()) return;
    MediumNativeAdID = nativeID;
    mediumNativewidth = width;
    mediumNativeheight = height;
    mediumAdPos = NativeAdPosition;
}

void AdsManager::initLargeNativeAd(const std::string& nativeID, int width, int height, int largeNativePos) {
    if (nativeID.empty()) return;
    largeNativeAdID = nativeID;
    largeNativewidth = width;
    largeNativeheight = height;
    largeAdPos = largeNativePos;
}

void AdsManager::InitVidadd(std::string gameId) {
    // Once the network is initialized, further calls do nothing and their `gameId` is ignored.
    if (!video().isInitialized()) video().initialize(gameId, false);
}

void AdsManager::ShowVidADS() {
    if (video().isReady()) video().show(kVideoPlacement, [](eng::ShowResult) {});
}

// The fallback may appear later than the call, when the interstitial's load completes, and it
// throws if no interstitial was created.
void AdsManager::showVidAdmob() {
    if (video().isReady())
        video().show(kVideoPlacement, [](eng::ShowResult) {});
    else
        ShowInterstitail();
}

void AdsManager::RequestRewardBasedVideo(std::string rewardedID) {
    rewardedVideoID = rewardedID;
    rewardBasedVideo = &primary().rewardedVideo();
    // This method runs again after each close and each show that found nothing loaded. Without the
    // flag a second request would subscribe again, and one reward would then be handled twice.
    if (!rewardedSubscribed_) {
        rewardedSubscribed_ = true;
        auto& v = *rewardBasedVideo;
        rewardedSubs_.push_back(v.onLoaded(guarded("HandleRewardBasedVideoLoaded", [this] { HandleRewardBasedVideoLoaded(); })));
        rewardedSubs_.push_back(v.onFailedToLoad(guarded("HandleRewardBasedVideoFailedToLoad", [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); })));
        rewardedSubs_.push_back(v.onOpening(guarded("HandleRewardBasedVideoOpened", [this] { HandleRewardBasedVideoOpened(); })));
        rewardedSubs_.push_back(v.onStarted(guarded("HandleRewardBasedVideoStarted", [this] { HandleRewardBasedVideoStarted(); })));
        rewardedSubs_.push_back(v.onRewarded(guarded("HandleRewardBasedVideoRewarded", [this](const eng::AdReward& r) { HandleRewardBasedVideoRewarded(r); })));
        rewardedSubs_.push_back(v.onClosed(guarded("HandleRewardBasedVideoClosed", [this] { HandleRewardBasedVideoClosed(); })));
    }
    rewardBasedVideo->load(createAdRequest(), rewardedID);
}

void AdsManager::ShowRewardBasedVideo() {
    engine().log().info("we are here");
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
        return;
    }
    // Unlike ShowInterstitail this only starts a load: nothing is shown when it completes, and the
    // player has to ask again.
    RequestRewardBasedVideo(rewardedVideoID);
    engine().log().info("Reward based video ad is not ready yet.");
}

void AdsManager::ShowRewardedVidADS() {
    if (!video().isReady()) {
        // Called by name, so the string must match the one registered in reflect.
        invoke("NoVideo", 1.0f);
        return;
    }
    video().show("rewardedVideo", guarded("HandleShowResult", [this](eng::ShowResult r) { HandleShowResult(r); }));
}

void AdsManager::HandleShowResult(eng::ShowResult result) {
    engine().log().info(eng::showResultName(result));
    // A failure is only logged. Skipped is handled below, and any other result counts as watched.
    if (result == eng::ShowResult::Failed) return;
    auto* level = scene().findObjectOfType<GameplayHandler>();
    if (!level) return;  // outside a level nothing receives the continue
    if (result == eng::ShowResult::Skipped) {
        level->VideoSkipped();  // no reward, but the player hears why the offer is still there
        return;
    }
    level->VideoWatchedTest();
    if (level->completeCollider) level->completeCollider->setActive(true);
}

void AdsManager::NoVideo() {
    // The level is looked up when the delayed call fires, so if it was left within that second
    // nothing happens.
    if (auto* level = scene().findObjectOfType<GameplayHandler>()) level->NOVideoFound();
}

void AdsManager::onAppLovinEventReceived(std::string ev) {
    // The first matching row acts; only the last row does anything at all.
    if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) return;
    // The names are looked for anywhere in the text, with case counting, so an event may carry
    // more text around them.
    if (ev.find("LOADEDREWARDED") != std::string::npos) return;
    if (ev.find("LOADREWARDEDFAILED") != std::string::npos) return;
    if (ev.find("HIDDENREWARDED") != std::string::npos) LoadApLovinRewardedVideo();
}

void AdsManager::HandleRewardBasedVideoLoaded() { engine().log().info("HandleRewardBasedVideoLoaded event received."); }

// No retry from here; the next load comes from ShowRewardBasedVideo.
void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    engine().log().info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardBasedVideoOpened() { engine().log().info("HandleRewardBasedVideoOpened event received"); }
void AdsManager::HandleRewardBasedVideoStarted() { engine().log().info("HandleRewardBasedVideoStarted event received"); }

void AdsManager::HandleRewardBasedVideoRewarded(const eng::AdReward& reward) {
    std::ostringstream amount;
    amount << reward.amount;  // shortest round-trip form: 10, 2.5
    engine().log().info("HandleRewardBasedVideoRewarded event received for " + amount.str() + " " + reward.type);
    auto& prefs = engine().get<eng::PrefsStore>();
    // Only the fact of a reward is stored, its amount and type being just logged, so two rewards
    // before the key is reset count as one. The flush writes it out now rather than leaving it to
    // a later save.
    prefs.setString(kGetReward, kTrue);
    prefs.flush();
}

void AdsManager::HandleRewardBasedVideoClosed() {
    engine().log().info("HandleRewardBasedVideoClosed event received");
    // Reuses the last requested id; the handlers are already subscribed, so this only loads the
    // next video.
    RequestRewardBasedVideo(rewardedVideoID);
}

}  // namespace game
