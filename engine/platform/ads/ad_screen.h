// What the house ad networks have on the screen, for the UI layer to draw: a read-only snapshot
// made by HouseAdStage::screen(). Plain values; no owner.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ads/ad_types.h"

namespace eng {

// A banner that is shown and has an ad; hidden or empty banners are not listed.
struct BannerStrip {
    BannerPosition position = BannerPosition::Top;
    BannerSize size = BannerSize::Standard;
    std::string text;  // "Try the Volt GT — 1500$ in the garage"
};

// A full-screen interstitial on the screen.
struct InterstitialCard {
    std::string title;
    std::string body;
    bool canClose = false;      // the close button is available; HouseAdStage::closeInterstitial() acts
    float closeIn = 0.0f;       // seconds of real time until it is, 0 once it is
};

// A full-screen video on the screen: playing, or at its end card.
struct VideoCard {
    std::string title;
    std::string body;
    std::string placement;      // the video network's placement or the primary network's ad unit
    bool test = false;          // a test ad; the UI labels it so
    float secondsLeft = 0.0f;   // seconds of real time of playing left, 0 at the end card
    bool canSkip = false;       // the skip button is available; HouseAdStage::skipVideo() acts
    float skipIn = 0.0f;        // seconds of real time until it is, 0 once it is (or at the end card)
    bool ended = false;         // played to the end: the end card, with its close button
    std::optional<AdReward> reward;  // granted, shown on the end card; only for a rewarded video that ended
};

struct AdScreen {
    std::vector<BannerStrip> banners;  // in creation order
    std::optional<InterstitialCard> interstitial;
    std::optional<VideoCard> video;    // never together with an interstitial
};

}  // namespace eng
