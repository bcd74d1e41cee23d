// The single entry point for every ad of the game: the two banners, the interstitial with its
// pending show, the video network's videos and the rewarded videos of both networks. Lives on an
// object that survives scene loads; everyone reaches it through AdsManager::Instance.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/ads/ad_types.h"

namespace eng {
class BannerView;
class InterstitialAd;
class RewardedVideo;
class PrimaryAdNetwork;
class VideoAdNetwork;
}  // namespace eng

namespace game {

class AdsManager : public eng::Component {
public:
    // The registered ad manager; when none is, the first one among the loaded scene's objects is
    // registered and made to survive loads. A ContentError when there is none at all.
    static AdsManager& Instance(eng::Engine& engine);
    static AdsManager* _instance;

    eng::RewardedVideo* rewardBasedVideo = nullptr;
    eng::InterstitialAd* interstitial = nullptr;
    eng::BannerView* bannerView = nullptr;   // top
    eng::BannerView* bannerView2 = nullptr;  // bottom
    bool showAdmobInsterstitial = false;     // an interstitial was asked for while none was loaded
    std::string rewardedVideoID;
    std::string nativeAdID;
    int Nativewidth = 0, Nativeheight = 0;
    int smallADPos = 0;                      // a banner position: top 0 … centre 6
    std::string MediumNativeAdID;
    int mediumNativewidth = 0, mediumNativeheight = 0;
    int mediumAdPos = 0;
    std::string largeNativeAdID;
    int largeNativewidth = 0, largeNativeheight = 0;
    int largeAdPos = 0;

    void Awake() override;
    void OnDestroy() override;

    // Banners.
    void initAdmobBanner(std::string admobID);
    void initAdmobBanner2(std::string admobID);
    void showBanner();
    void hideBanner();
    void ShowBanneratBottom();
    void hideBanner2();
    // The interstitial.
    void initAdmobInterstitial(std::string interstitialID);
    void requestInterstitial();
    void ShowInterstitail();
    void HideAdmobInterstitial();
    void admobClosed();
    void interstitialLoaded();
    // Native-ad slots: configuration only; no native ad is ever requested or shown.
    void initSmallNativeAd(const std::string& nativeID, int width, int height, int smallNativePos);
    void initMediumNativeAd(const std::string& nativeID, int width, int height, int NativeAdPosition);
    void initLargeNativeAd(const std::string& nativeID, int width, int height, int largeNativePos);
    void loadNativeAd(std::string) {}
    void showNativeAds(std::string) {}
    void hideSmallNativeAd() {}
    void hideMediumNativeAd() {}
    void hideLargeNativeAd() {}
    // The video network.
    void InitVidadd(std::string gameId);
    void ShowVidADS();
    void showVid() { ShowVidADS(); }
    void showVidAdmob();
    void Levelcomplete() { showVidAdmob(); }
    // The third and fourth networks are entry points only.
    void InitAppLovin(std::string) {}
    void LoadAppLovin() {}
    void ShowAppLovin() {}
    void LoadApLovinRewardedVideo() {}
    void ShowApLovinRewardedVideo() {}
    void InitHeyzap(std::string) {}
    void heyzapShow() {}
    // Rewarded videos.
    void RequestRewardBasedVideo(std::string rewardedID);
    eng::AdRequest createAdRequest() const { return {}; }
    void ShowRewardBasedVideo();
    void ShowRewardedVidADS();
    void NoVideo();
    void onAppLovinEventReceived(std::string ev);
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const eng::AdReward& reward);
    void HandleRewardBasedVideoClosed();
    // The video network's result for the placement "rewardedVideo".
    void HandleShowResult(eng::ShowResult result);
    // Placements: each reads its remote switch now and, when it is on, asks for the interstitial
    // (shown at once if loaded, else when the next load completes). Only the splash calls one from
    // code; the others are entry points for widgets and scene events.
    void Showint_splashloadings();  // "interstitial_splashloading": the key has no final "s"
    void Showint_gameplayloading();
    void Showint_modeselection();
    void Showint_levelselection();
    void Showint_store();
    void Showint_storeparts1();
    void Showint_storeparts2();
    void Showint_storeparts3();
    void Showint_dailyreward();
    void Showint_setting();
    void Showint_userprofile();
    void Showint_extra1();
    void Showint_extra2();
    void Showint_extra3();

    static void reflect(eng::Reflect<AdsManager>& r);
    static void reflectPlacements(eng::Reflect<AdsManager>& r);

private:
    eng::PrimaryAdNetwork& primary() const;
    eng::VideoAdNetwork& video() const;
    // Runs a network callback inside the engine's error boundary.
    template <class F>
    auto guarded(const char* what, F f);
    void placement(std::string_view key);
    bool rewardedSubscribed_ = false;
    std::vector<std::pair<eng::InterstitialAd*, eng::SubscriptionId>> interstitialSubs_;
    std::vector<eng::SubscriptionId> rewardedSubs_;
};

}  // namespace game
