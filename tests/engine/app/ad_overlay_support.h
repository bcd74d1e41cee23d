// Shared pieces of the house ad overlay tests: small house ad settings with exact frame counts, and
// the real house networks put in an engine of the UI tests and brought to a given screen.
#pragma once

#include "engine/core/engine.h"
#include "engine/platform/ads/ad_networks.h"

namespace adtest {

inline constexpr float kFrame = 0.25f;  // seconds of real time; exact in binary, so frame counts are exact

// Loads take two frames, an interstitial can be closed after two, a video plays eight and can be
// skipped after four; every load fills; the first creative promotes a car, the second a level.
eng::AdSettings houseSettings();

// The house networks with houseSettings(), provided after the UiSystem, and their overlay put on it,
// as the game's setup does.
eng::AdNetworks& provideHouseAds(eng::Engine& engine);
void frames(eng::Engine& engine, int n);  // of kFrame each

// A banner of `size` at `position`, loaded and shown.
eng::BannerView& showBanner(eng::Engine& engine, eng::AdNetworks& ads, eng::BannerPosition position, eng::BannerSize size);
// An interstitial, loaded and put on the screen (not yet closable); its closes count into `closed`.
eng::InterstitialAd& showInterstitial(eng::Engine& engine, eng::AdNetworks& ads, int* closed);

}  // namespace adtest
