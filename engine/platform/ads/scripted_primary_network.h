// The test double of the primary ad network: tests script what each load and showing does and read
// back every call the game made, in order. Events keep the real networks' rule: queued, and
// delivered only by pump(). Owned by the AdNetworks service (or a test). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ads/ad_event_queue.h"
#include "engine/platform/ads/primary_ad_network.h"

namespace eng {

class Log;

enum class ScriptedAd { Banner, Interstitial, Rewarded };

// What a scripted load ends in.
struct LoadOutcome {
    bool filled = true;
    std::string message = "scripted failure";  // reported by "failed to load" when not filled
};

class ScriptedPrimaryNetwork : public PrimaryAdNetwork {
public:
    explicit ScriptedPrimaryNetwork(Log& log);
    ~ScriptedPrimaryNetwork() override;

    // --- script ---
    // How later loads of interstitials or of the rewarded video end, in the next pump; none makes
    // them wait for completeLoads. By default they fill. A load while one waits or is owed joins it.
    void scriptLoads(ScriptedAd ad, std::optional<LoadOutcome> outcome);
    // Ends every waiting load of that kind with `outcome`; the events come in the next pump.
    void completeLoads(ScriptedAd ad, const LoadOutcome& outcome);
    // Whether a shown interstitial closes by itself in the next pump (the default) or waits for
    // closeInterstitial().
    void scriptInterstitialCloses(bool byItself) { interstitialClosesByItself_ = byItself; }
    void closeInterstitial();  // the player closes every interstitial on the screen; "closed" in the next pump
    // What a showing of the rewarded video pays: opening, started, rewarded (unless none), closed,
    // all in the next pump. By default {"coins", 1}.
    void scriptRewardedShow(std::optional<AdReward> reward) { reward_ = std::move(reward); }

    // --- record ---
    int loadRequests(ScriptedAd ad) const { return counters_[index(ad)].loads; }
    int shows(ScriptedAd ad) const { return counters_[index(ad)].shows; }  // every show() call, loaded or not
    int subscriptions(ScriptedAd ad) const { return counters_[index(ad)].subscriptions; }
    // Every command the game gave, in order: "createBanner <id> <size> <position>", "banner0.load",
    // "banner0.show", "banner0.hide", "createInterstitial <id>", "interstitial0.load",
    // "interstitial0.show", "interstitial0.subscribe loaded", "rewarded.load <id>", "rewarded.show",
    // "rewarded.subscribe closed", ... Queries (isLoaded, isShown) are not recorded.
    const std::vector<std::string>& calls() const { return calls_; }
    std::size_t bannerCount() const { return banners_.size(); }
    BannerView& banner(std::size_t i);  // ContentError beyond the count
    std::size_t interstitialCount() const { return interstitials_.size(); }
    InterstitialAd& interstitial(std::size_t i);  // ContentError beyond the count

    // --- PrimaryAdNetwork ---
    BannerView& createBanner(const std::string& adUnitId, BannerSize size, BannerPosition position) override;
    InterstitialAd& createInterstitial(const std::string& adUnitId) override;
    RewardedVideo& rewardedVideo() override;
    void pump(float realSeconds) override;

private:
    class Banner;
    class Interstitial;
    class Rewarded;
    struct Counters {
        int loads = 0;
        int shows = 0;
        int subscriptions = 0;
    };
    static std::size_t index(ScriptedAd ad) { return static_cast<std::size_t>(ad); }
    void record(std::string call) { calls_.push_back(std::move(call)); }

    AdEventQueue events_;
    std::optional<LoadOutcome> loadScript_[3] = {LoadOutcome{}, LoadOutcome{}, LoadOutcome{}};
    bool interstitialClosesByItself_ = true;
    std::optional<AdReward> reward_ = AdReward{"coins", 1.0};
    Counters counters_[3];
    std::vector<std::string> calls_;
    std::vector<std::unique_ptr<Banner>> banners_;
    std::vector<std::unique_ptr<Interstitial>> interstitials_;
    std::unique_ptr<Rewarded> rewarded_;
};

}  // namespace eng
