// The level scene on the game's own house ad networks with the shipped settings, as a new player
// meets them: the level places its banner and asks for an ad at every pause, and the networks
// decide. The banner is drawn on the pause panel but never over the road; no unasked-for ad comes
// in the first five minutes of play, also across a relaunch; then the pause brings one.
#include <gtest/gtest.h>

#include "engine/platform/ads/ad_networks.h"
#include "engine/platform/ads/banner_view.h"
#include "game/services/ads_manager.h"
#include "tests/game/level/level_fixture.h"
#include "tests/game/level/temp_dir.h"

namespace gametest {
namespace {

class LevelAdPacing : public LevelFixture {
protected:
    void start(const std::string& dataDir) {
        makeEngine(dataDir, true);
        // Every full-screen ad that goes on the screen, counted at the end of each frame.
        engine().setPhaseObserver([this](eng::FramePhase p) {
            if (p != eng::FramePhase::Render) return;
            const bool up = stage().fullScreenBusy();
            fullScreenAds += up && !up_;
            up_ = up;
        });
        loadLevel(0);
    }
    eng::HouseAdStage& stage() const { return *engine().get<eng::AdNetworks>().houseStage(); }
    game::AdsManager& ads() const { return game::AdsManager::Instance(engine()); }
    bool bannerDrawn() const { return !stage().screen().banners.empty(); }
    void pause() {
        act("tap Escape");
        ASSERT_TRUE(shown("Canvas/PausePanel"));
    }
    void resume() {
        act("tap Escape");
        ASSERT_FALSE(shown("Canvas/PausePanel"));
    }
    // Seconds of real time on the pause panel, where the level stands still.
    void waitPaused(double seconds) { frames(static_cast<int>(seconds / kFrame)); }

    int fullScreenAds = 0;

private:
    bool up_ = false;
};

TEST_F(LevelAdPacing, TheBannerKeepsItsPlaceButIsDrawnOnThePausePanelOnly) {
    start("");
    frames(150);  // three seconds: the banner has loaded
    ASSERT_TRUE(ads().bannerView && ads().bannerView->isShown()) << "the level placed its banner";
    EXPECT_FALSE(bannerDrawn()) << "not over the road";
    act("press Up");
    runGame(2.0);
    EXPECT_FALSE(bannerDrawn()) << "nor while driving";
    act("release Up");
    pause();
    EXPECT_TRUE(bannerDrawn()) << "on the pause panel it is";
    resume();
    EXPECT_FALSE(bannerDrawn());
}

TEST_F(LevelAdPacing, ANewPlayerPausesWithoutAnAdForFiveMinutesOfPlayAcrossARelaunch) {
    TempDir dir;
    start(dir.path().string());
    frames(150);
    pause();
    waitPaused(200.0);
    resume();
    pause();
    frames(50);
    EXPECT_EQ(fullScreenAds, 0) << "in the first minutes of play a pause brings no ad";
    endEngine();

    fullScreenAds = 0;
    start(dir.path().string());  // the game is started again
    frames(150);
    pause();
    frames(50);
    EXPECT_EQ(fullScreenAds, 0) << "a relaunch does not end the grace period";
    waitPaused(100.0);
    resume();
    pause();
    frames(100);
    EXPECT_EQ(fullScreenAds, 1) << "past five minutes of play the pause brings one";
}

}  // namespace
}  // namespace gametest
