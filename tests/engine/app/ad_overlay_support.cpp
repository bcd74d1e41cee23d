/*
 * Puts the house ad networks and their overlay into a test engine and brings a banner or
 * interstitial onto the screen. provideHouseAds runs first, since the show helpers take the
 * networks it returns. They step the engine themselves, so each call also moves every other ad on
 * by two frames.
 */
#include "ad_overlay_support.h"

#include <gtest/gtest.h>

#include "engine/app/ad_overlay.h"
#include "engine/ui/ui_system.h"

namespace adtest {

eng::AdSettings houseSettings() {
    eng::AdSettings s;
    s.bannerId = "house/banner";
    s.interstitialId = "house/interstitial";
    s.rewardedId = "house/rewarded";
    s.videoGameId = "house-video";
    // Tied to kFrame: 0.5 / 0.25 = 2, the frame count written out in both show helpers.
    s.primaryLoadDelay = 0.5f;
    s.primaryFillRate = 1.0;
    s.bannerRefresh = 0.0f;
    s.interstitialCloseAfter = 0.5f;
    s.reward = {"coins", 50.0};
    s.videoLoadDelay = 0.5f;
    s.videoFillRate = 1.0;
    s.videoLength = 2.0f;
    s.skipAfter = 1.0f;
    s.seed = 7;
    s.graceSeconds = 0.0f;  // these tests put one full-screen ad after another; pacing is tested with the networks
    s.frequencyCap = 0.0f;
    s.creatives = {{"Try the Volt GT", "1500$ in the garage"}, {"Level 7: Cloud Bridge", "can you get 3 stars?"}};
    return s;
}

eng::AdNetworks& provideHouseAds(eng::Engine& engine) {
    auto& ads = engine.provide(eng::AdNetworks::create(engine, {eng::AdNetworkKind::House, houseSettings()}));
    // Without a UiSystem the networks are still provided, just with no overlay.
    if (auto* ui = engine.find<eng::UiSystem>()) ui->addOverlay(std::make_unique<eng::AdOverlay>(engine), eng::kAdOverlayLayer);
    return ads;
}

void frames(eng::Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
}

eng::BannerView& showBanner(eng::Engine& engine, eng::AdNetworks& ads, eng::BannerPosition position, eng::BannerSize size) {
    eng::BannerView& b = ads.primary().createBanner(houseSettings().bannerId, size, position);
    b.load({});
    b.show();
    // show() came before the load was done; these frames cover its 0.5 s.
    frames(engine, 2);
    EXPECT_FALSE(ads.houseStage()->screen().banners.empty());
    return b;
}

eng::InterstitialAd& showInterstitial(eng::Engine& engine, eng::AdNetworks& ads, int* closed) {
    eng::InterstitialAd& ad = ads.primary().createInterstitial(houseSettings().interstitialId);
    // The callback keeps the pointer, so the counter must outlive any close; null means no
    // counting.
    if (closed) ad.onClosed([closed] { ++*closed; });
    ad.load({});
    frames(engine, 2);
    EXPECT_TRUE(ad.isLoaded());
    ad.show();
    EXPECT_TRUE(ads.houseStage()->screen().interstitial.has_value());
    return ad;
}

}  // namespace adtest
