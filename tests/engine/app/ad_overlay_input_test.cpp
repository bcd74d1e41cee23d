// The house ads in the UI's input, headless: the real house networks on the widgets scene, with
// presses and keys going through the UiSystem as the main loop sends them.
#include <gtest/gtest.h>

#include "ad_overlay_support.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/ads/house_ad_stage.h"
#include "engine/app/ad_overlay_layout.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "../ui/ui_test_support.h"

using eng::PointerEvent;
using eng::vec2;
using Calls = std::vector<std::string>;

namespace {

struct AdInput : ::testing::Test {
    std::unique_ptr<eng::Engine> engine = uitest::makeEngine();
    eng::UiSystem& ui = engine->provide(std::make_unique<eng::UiSystem>(*engine, eng::UiSystemDef{{1280, 720}, uitest::themePath(), {}, true}));
    eng::AdNetworks& ads = adtest::provideHouseAds(*engine);
    uitest::Probe* probe = nullptr;
    int sounds = 0;

    void SetUp() override {
        ASSERT_TRUE(engine->scenes().loadNow(0));
        probe = engine->scene().require("Controller").getComponent<uitest::Probe>();
        ui.setClickSound([this] { ++sounds; });
        frame();
    }
    void frame(int n = 1) { adtest::frames(*engine, n); }
    eng::HouseAdStage& stage() { return *ads.houseStage(); }
    eng::AdLayout layout() { return eng::layoutAds(stage().screen(), ui.screenSize()); }
    vec2 centre(const char* path) { return uitest::centreOf(ui, *engine, path); }
    void press(vec2 at) { uitest::press(ui, at); }
    void release(vec2 at) { uitest::release(ui, at); }
    void tap(vec2 at) { uitest::tap(ui, at); }
    // Pressed in one frame, released in the next: two frames of the ads' timers.
    void key(eng::Key k) { uitest::key(*engine, k, [this] { frame(); }); }
    bool sdlPress(vec2 at) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        return ui.handleEvent(e);
    }
    Calls take() { return std::exchange(probe->calls, {}); }
};

TEST_F(AdInput, AnInterstitialTakesEveryPressAndClosesOnlyFromItsShownCloseButton) {
    int closed = 0;
    adtest::showInterstitial(*engine, ads, &closed);
    const vec2 close = layout().closeButton.center();
    // Counting down: the close spot, the button under the card and the one by the corner do nothing.
    tap(centre("Canvas/Panel/Resume"));
    tap(close);
    tap(centre("Canvas/Hud/Pause"));
    frame();
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_TRUE(stage().screen().interstitial.has_value());
    frame();
    ASSERT_TRUE(stage().screen().interstitial->canClose);
    // A press that leaves the button before its release is no click, as with the UI's buttons.
    press(close);
    release(centre("Canvas/Panel/Resume"));
    frame();
    EXPECT_TRUE(stage().screen().interstitial.has_value());
    EXPECT_EQ(sounds, 0);
    tap(close);
    frame();
    EXPECT_FALSE(stage().screen().interstitial.has_value());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(probe->calls.empty());
    // With the card gone the same presses reach the widgets again.
    tap(centre("Canvas/Hud/Pause"));
    frame();
    EXPECT_EQ(take(), Calls{"Say Pause"});
}

TEST_F(AdInput, AWidgetHeldWhenAFullScreenAdComesUpLetsGoWithoutAClick) {
    press(centre("Canvas/Hud/Pause"));
    frame();
    adtest::showInterstitial(*engine, ads, nullptr);
    release(centre("Canvas/Hud/Pause"));
    frame();
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_TRUE(sdlPress(centre("Canvas/Hud/Pause")));
    EXPECT_TRUE(sdlPress({5, 5}));  // nothing of the UI there, but the ad's backdrop
    frame();
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(AdInput, ABannerShieldsTheWidgetsUnderItAndLeavesTheRestAlone) {
    // The pause button spans 1170..1260 x 20..110; a top-right strip covers 640..1280 x 0..50.
    const vec2 underBanner{1215, 35}, belowBanner{1215, 90}, bareBanner{700, 25}, bare{100, 400};
    EXPECT_FALSE(sdlPress(bareBanner));
    EXPECT_NE(ui.selectableAt(underBanner), nullptr);
    adtest::showBanner(*engine, ads, eng::BannerPosition::TopRight, eng::BannerSize::Standard);
    EXPECT_EQ(ui.selectableAt(underBanner), nullptr);
    EXPECT_TRUE(sdlPress(bareBanner));
    EXPECT_FALSE(sdlPress(bare));
    frame();
    tap(underBanner);
    frame();
    EXPECT_TRUE(probe->calls.empty());
    tap(belowBanner);
    frame();
    EXPECT_EQ(take(), Calls{"Say Pause"});
    // A banner is no full-screen ad: the back key still closes an open list.
    auto& list = *engine->scene().require("Canvas/Panel/Quality").getComponent<eng::Dropdown>();
    tap(centre("Canvas/Panel/Quality"));
    frame();
    ASSERT_TRUE(list.expanded());
    key(eng::Key::Escape);
    EXPECT_FALSE(list.expanded());
}

TEST_F(AdInput, AVideoSkipsFromItsSkipButtonOnceShownAndItsEndCardClosesFromItsCloseButton) {
    std::vector<eng::ShowResult> results;
    ads.video().initialize("house-video", false);
    frame(2);
    ASSERT_TRUE(ads.video().isReady());
    ads.video().show("menu", [&](eng::ShowResult r) { results.push_back(r); });
    const vec2 skip = layout().skipButton.center();
    tap(skip);
    frame(4);
    ASSERT_TRUE(stage().screen().video->canSkip);
    EXPECT_TRUE(results.empty());
    tap(skip);
    frame();
    EXPECT_EQ(results, std::vector<eng::ShowResult>{eng::ShowResult::Skipped});
    EXPECT_FALSE(stage().screen().video.has_value());

    // The primary network's rewarded video stays on its end card until closed.
    auto& rewarded = ads.primary().rewardedVideo();
    int paid = 0, closed = 0;
    rewarded.onRewarded([&](const eng::AdReward& r) { paid += static_cast<int>(r.amount); });
    rewarded.onClosed([&] { ++closed; });
    rewarded.load({}, adtest::houseSettings().rewardedId);
    frame(2);
    rewarded.show();
    frame(8);
    ASSERT_TRUE(stage().screen().video && stage().screen().video->ended);
    EXPECT_EQ(paid, 50);
    const vec2 close = layout().closeButton.center();
    tap(skip);  // where the skip button was: absorbed
    frame();
    EXPECT_EQ(closed, 0);
    tap(close);
    frame();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(stage().screen().video.has_value());
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(AdInput, TheBackKeyClosesOrSkipsEachFullScreenAdOnceItsButtonIsShown) {
    int closed = 0;
    adtest::showInterstitial(*engine, ads, &closed);
    key(eng::Key::Escape);  // counting down: absorbed
    EXPECT_TRUE(stage().screen().interstitial.has_value());
    key(eng::Key::Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(stage().screen().interstitial.has_value());

    std::vector<eng::ShowResult> results;
    ads.video().initialize("house-video", false);
    frame(2);
    ads.video().show("menu", [&](eng::ShowResult r) { results.push_back(r); });
    key(eng::Key::Escape);  // half a second in, skippable after one
    EXPECT_TRUE(stage().screen().video.has_value());
    frame(2);
    key(eng::Key::Escape);
    EXPECT_EQ(results, std::vector<eng::ShowResult>{eng::ShowResult::Skipped});

    auto& rewarded = ads.primary().rewardedVideo();
    int rewardedClosed = 0;
    rewarded.onClosed([&] { ++rewardedClosed; });
    rewarded.load({}, adtest::houseSettings().rewardedId);
    frame(2);
    rewarded.show();
    frame(8);
    ASSERT_TRUE(stage().screen().video && stage().screen().video->ended);
    key(eng::Key::Escape);
    EXPECT_EQ(rewardedClosed, 1);
    EXPECT_FALSE(stage().screen().video.has_value());
    EXPECT_EQ(sounds, 3);
}

TEST_F(AdInput, KeysDoNotReachTheFocusedWidgetUnderAFullScreenAd) {
    key(eng::Key::Tab);
    ASSERT_NE(ui.focused(), nullptr);
    eng::Selectable* focused = ui.focused();
    adtest::showInterstitial(*engine, ads, nullptr);
    key(eng::Key::Return);
    key(eng::Key::Tab);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(ui.focused(), focused);
    tap(layout().closeButton.center());
    frame();
    ASSERT_FALSE(stage().fullScreenBusy());
    key(eng::Key::Return);
    EXPECT_EQ(probe->calls.size(), 1u);
}

}  // namespace
