// The ad bootstrap: holds the ad unit ids and, the first time it is created in a process,
// configures the ad manager with them in a fixed order. Also one-line ad operations for widgets.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class adInitialize : public eng::Component {
public:
    std::string BannerId;
    std::string InterstitialId;
    std::string vidid;
    std::string admobRewardedVideo;
    std::string smallNativeID;
    int smallwidth = 280, smallheight = 80;
    int smallNativePosition = 0;
    std::string mediumNativeID;
    int mediumwidth = 280, mediumheight = 132;
    int mediumNativePosition = 0;
    std::string largeNativeID;
    int largewidth = 280, largeheight = 250;
    int largeNativePosition = 0;
    static bool initializeOnce;  // the first-creation set-up is still to run (process-wide)

    void Awake() override;

    void showAdmobBanner();
    void hideAdmobBanner();
    void showAdmobInterstitial();
    void hideInterstitial();
    void requestAdmobRewarded();
    void showAdmobRewarded();
    void Showadmobrewarded() { showAdmobRewarded(); }
    void showVidAD();
    void showRewardedVidAD();
    void showSmallNativeAd();
    void showmediumNativeAd();
    void showlargeNativeAd();
    void hideSmallNativeAd();
    void hideMediumNativeAd();
    void hideLargeNativeAd();
    void showApplovinAD();
    void showHeyzap() {}
    void showTestSuite() {}

    static void reflect(eng::Reflect<adInitialize>& r);
};

}  // namespace game
