// The house ad networks in a real engine, for the house tests: settings with exact frame counts,
// and a fixture whose handlers check that every event comes from the frame hook.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/ads/ad_networks.h"

namespace ads_test {

using eng::AdNetworkKind;
using eng::AdNetworks;
using eng::AdSettings;
using eng::BannerPosition;
using eng::BannerSize;
using eng::FramePhase;
using eng::ShowResult;

inline constexpr float kFrame = 0.25f;  // seconds of real time; exact in binary, so frame counts are exact

inline AdSettings testSettings() {
    AdSettings s;
    s.bannerId = "house/banner";
    s.interstitialId = "house/interstitial";
    s.rewardedId = "house/rewarded";
    s.videoGameId = "house-video";
    s.primaryLoadDelay = 1.0f;  // four frames
    s.primaryFillRate = 1.0;
    s.bannerRefresh = 0.0f;
    s.interstitialCloseAfter = 0.5f;
    s.reward = {"coins", 50.0};
    s.videoLoadDelay = 0.5f;  // two frames
    s.videoFillRate = 1.0;
    s.videoLength = 2.0f;  // eight frames
    s.skipAfter = 1.0f;    // four frames
    s.seed = 7;
    s.graceSeconds = 0.0f;  // the pacing tests set their own
    s.frequencyCap = 90.0f;
    s.creatives = {{"Try the Volt GT", "1500$ in the garage"}, {"Level 7: Cloud Bridge", "can you get 3 stars?"}};
    return s;
}

// One engine with the house networks. Handlers note their events through note(), which also checks
// that the event came from the frame hook (phase 1, inside runFrame) and not from a call of ours.
class HouseAds : public ::testing::Test {
public:
    // `clock` stands in for real time in the pacing; none is the engine's real time. `keptPacing`
    // is where the pacing is kept across engines; none keeps nothing.
    // `driving` stands for the game's driving view.
    void start(const AdSettings& settings, eng::AdPacing::Clock clock = {}, std::string keptPacing = {}) {
        engine_.reset();  // the last engine keeps its pacing before the next reads it
        engine_ = std::make_unique<eng::Engine>(eng::EngineDef{.assetsDir = {}, .dataDir = {}, .echoLog = false});
        engine_->setPhaseObserver([this](FramePhase p) { phase_ = p; });
        ads_ = &engine_->provide(AdNetworks::create(
            *engine_, {AdNetworkKind::House, settings, std::move(clock), std::move(keptPacing), [this] { return driving; }}));
        events.clear();
    }
    // The engine goes here, while a derived fixture whose members its clock reads is still whole.
    void TearDown() override {
        EXPECT_EQ(misplaced_, 0) << "events delivered outside the frame hook";
        engine_.reset();
        ads_ = nullptr;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            inFrame_ = true;
            engine_->runFrame(kFrame);
            inFrame_ = false;
        }
    }
    long long frameNo() const { return engine_->time().frameCount; }
    // Runs a call of the game's, during which no event may arrive.
    void call(const std::function<void()>& f) {
        calling_ = true;
        f();
        calling_ = false;
    }
    void note(std::string event) {
        if (!inFrame_ || phase_ != FramePhase::Input || calling_) ++misplaced_;
        events.push_back(std::move(event));
    }
    std::function<void()> noting(std::string event) {
        return [this, event] { note(event); };
    }

    AdNetworks& ads() { return *ads_; }
    eng::HouseAdStage& stage() { return *ads_->houseStage(); }
    eng::Log& log() { return engine_->log(); }
    eng::Engine& engine() { return *engine_; }

    std::vector<std::string> events;
    bool driving = false;  // whether the player is driving, as the house networks see it

protected:
    std::unique_ptr<eng::Engine> engine_;
    AdNetworks* ads_ = nullptr;
    FramePhase phase_ = FramePhase::Render;
    bool inFrame_ = false;
    bool calling_ = false;
    int misplaced_ = 0;
};


}  // namespace ads_test
