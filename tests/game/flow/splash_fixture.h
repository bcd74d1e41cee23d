// The splash scene played headless as the game opens it: the real scene files, real SQLite in a
// folder of the test's own (or in memory), the scripted ad doubles, the engine's remote-configuration
// client. Helpers run real or game time, click widgets by path and read the ad double and the log.
// Header only; used by the tests of tests/game/flow and tests/game/services.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/platform/ads/ad_networks.h"
#include "engine/platform/ads/scripted_primary_network.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/remote_config.h"
#include "game/flow/splash_hnadler.h"
#include "game/game_classes.h"
#include "game/services/ads_manager.h"
#include "tests/game/class_wide_values.h"

namespace gametest {

inline constexpr float kSplashFrame = 1.0f / 50.0f;  // real seconds per frame
inline constexpr int kSplash = 0;
inline constexpr int kMenuScene = 1;

class SplashFixture : public ::testing::Test {
public:
    void SetUp() override {
        resetClassWideValues();
        ASSERT_EQ(game::AdsManager::_instance, nullptr) << "an ad manager outlived its engine";
    }
    void TearDown() override { endEngine(); }

    // The process ends: everything of this run is dropped as a quit would drop it.
    void endEngine() {
        engine_.reset();
        game::AdsManager::_instance = nullptr;
        resetClassWideValues();
    }

    // A fresh process's engine; `dataDir` empty keeps the store in memory. `url` replaces the
    // settings' switch address.
    eng::Engine& makeEngine(const std::string& dataDir = "", const std::string& url = "") {
        endEngine();
        engine_ = std::make_unique<eng::Engine>(eng::EngineDef{TARVOLT_SOURCE_DIR "/assets", dataDir, false});
        engine_->log().setEchoToStderr(false);
        eng::provideServices(*engine_, eng::ServicesDef{nullptr, -1, dataDir.empty(), true, url});
        game::registerGameClasses(*engine_);
        engine_->scenes().setBuildList({"scenes/splash.json", "scenes/menu.json", "scenes/level.json"});
        return *engine_;
    }
    // Opens the splash scene as the game does at launch; its first frame runs.
    void launch() {
        if (!engine_) makeEngine();
        if (!engine_->scenes().loadNow(kSplash)) throw std::runtime_error("the splash scene did not load");
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->runFrame(kSplashFrame);
    }
    // Frames until `seconds` more of real time have passed, whatever the time scale.
    void runReal(double seconds) {
        const double end = engine_->time().unscaledTime + seconds;
        while (engine_->time().unscaledTime < end - 1e-9) engine_->runFrame(kSplashFrame);
    }
    // Frames, with a short pause each as a running game has, until `done` (or a deadline against a hang).
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine_->runFrame(kSplashFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void click(std::string_view path) {
        engine_->setInputScript(eng::InputScript::parse("frame " + std::to_string(engine_->time().frameCount + 1) + " click " +
                                                        std::string(path)));
        frames(1);
    }

    eng::Engine& engine() const { return *engine_; }
    int scene() const { return engine_->scenes().activeSceneIndex(); }
    eng::PrefsStore& prefs() const { return engine_->get<eng::PrefsStore>(); }
    eng::RemoteConfig& remoteConfig() const { return engine_->get<eng::RemoteConfig>(); }
    eng::ScriptedPrimaryNetwork& primaryAds() const {
        return dynamic_cast<eng::ScriptedPrimaryNetwork&>(engine_->get<eng::AdNetworks>().primary());
    }
    bool shown(std::string_view path) const {
        auto* go = engine_->scene().findPath(path);
        if (!go) throw std::runtime_error("no object at " + std::string(path));
        return go->activeInHierarchy();
    }
    bool privacyShown() const { return shown("Canvas/PrivacyPanel"); }
    bool loadingShown() const { return scene() == kSplash && shown("Canvas/LoadingPanel"); }
    int interstitialShows() const { return primaryAds().shows(eng::ScriptedAd::Interstitial); }
    bool interstitialPending() const { return game::AdsManager::Instance(*engine_).showAdmobInsterstitial; }
    bool topBannerShown() const { return game::AdsManager::Instance(*engine_).bannerView->isShown(); }
    int logged(std::string_view line) const {
        int n = 0;
        for (const auto& l : engine_->log().lines()) n += l == line ? 1 : 0;
        return n;
    }

    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace gametest
