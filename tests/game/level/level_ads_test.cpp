// The ad manager in the level scene against the scripted networks: the interstitial asked for
// before it loaded, the primary network's rewarded video with its reload on close and its saved
// reward, and the handlers' log lines.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/ads/scripted_primary_network.h"
#include "engine/platform/prefs_store.h"
#include "game/flow/saved_keys.h"
#include "game/services/ads_manager.h"
#include "tests/game/level/level_fixture.h"
#include "tests/game/level/temp_dir.h"

namespace gametest {
namespace {

using eng::ScriptedAd;
using LevelAds = LevelFixture;

// Loads are withheld throughout, so each ask finds nothing loaded, sets the pending flag and
// requests a load. The flag holds one show however often it is set, which is why two asks end in
// one interstitial.
TEST_F(LevelAds, AnInterstitialAskedForBeforeItLoadedIsShownOnceWhenALoadCompletes) {
    makeEngine();
    // This has to come before loadLevel, because the bootstrap requests its own load while the
    // scene starts and that one must be withheld too.
    primaryAds().scriptLoads(ScriptedAd::Interstitial, std::nullopt);  // loads wait for the test
    loadLevel(0);
    frames(2);
    auto& ads = game::AdsManager::Instance(engine());
    const int loads = primaryAds().loadRequests(ScriptedAd::Interstitial);
    ASSERT_EQ(loads, 1) << "the bootstrap starts one load";

    ads.ShowInterstitail();
    EXPECT_TRUE(ads.showAdmobInsterstitial);
    EXPECT_EQ(primaryAds().loadRequests(ScriptedAd::Interstitial), loads + 1);
    act("tap Escape");  // pausing asks for an ad too: no video ready, so the interstitial
    EXPECT_TRUE(ads.showAdmobInsterstitial);
    EXPECT_EQ(primaryAds().loadRequests(ScriptedAd::Interstitial), loads + 2) << "each ask requests a load";
    frames(3);
    EXPECT_EQ(primaryAds().shows(ScriptedAd::Interstitial), 0);

    // A default LoadOutcome is a successful load. The pending show is spent on it, and the flag is
    // cleared so that nothing later shows a second ad.
    primaryAds().completeLoads(ScriptedAd::Interstitial, eng::LoadOutcome{});
    frames(1);
    EXPECT_EQ(primaryAds().shows(ScriptedAd::Interstitial), 1) << "shown as soon as it loaded";
    EXPECT_FALSE(ads.showAdmobInsterstitial);
    frames(3);
    EXPECT_EQ(primaryAds().shows(ScriptedAd::Interstitial), 1) << "two asks, one interstitial";
    EXPECT_EQ(logged("info: interstitial closed."), 1);
    // The total is now 4 requests: 1 from the bootstrap, 2 from the asks and 1 from the close. The
    // scripted interstitial closes by itself here, since this test does not turn that off.
    EXPECT_EQ(primaryAds().loadRequests(ScriptedAd::Interstitial), loads + 3) << "closing requests the next one";
}

TEST_F(LevelAds, ALoadedInterstitialShowsAtOnceAndCancellingAPendingShowKeepsTheNextOneWaiting) {
    makeEngine();
    // With closing turned off the ad stays up until the test closes it, so the load count can be
    // read between the show and the close.
    primaryAds().scriptInterstitialCloses(false);
    loadLevel(0);
    frames(2);
    auto& ads = game::AdsManager::Instance(engine());
    ads.ShowInterstitail();
    EXPECT_EQ(primaryAds().shows(ScriptedAd::Interstitial), 1);
    EXPECT_FALSE(ads.showAdmobInsterstitial);
    const int loads = primaryAds().loadRequests(ScriptedAd::Interstitial);
    primaryAds().closeInterstitial();
    frames(1);
    EXPECT_EQ(logged("info: interstitial closed."), 1);
    EXPECT_EQ(primaryAds().loadRequests(ScriptedAd::Interstitial), loads + 1);

    // The reload lands; a pending ask cancelled before a later load must not show it.
    primaryAds().scriptLoads(ScriptedAd::Interstitial, std::nullopt);
    frames(1);
    // Showing the ad on the network's object bypasses the manager and leaves its pending flag
    // alone. The ad also stays open, so no close event requests a load of its own.
    primaryAds().interstitial(0).show();  // use the loaded one up
    ads.ShowInterstitail();
    ASSERT_TRUE(ads.showAdmobInsterstitial);
    // Cancelling drops only the pending flag. The load that the ask requested still completes and
    // leaves a loaded ad behind.
    ads.HideAdmobInterstitial();
    primaryAds().completeLoads(ScriptedAd::Interstitial, eng::LoadOutcome{});
    frames(2);
    EXPECT_EQ(primaryAds().shows(ScriptedAd::Interstitial), 2) << "only the test's own show";
    EXPECT_TRUE(primaryAds().interstitial(0).isLoaded()) << "the loaded ad waits for the next ask";
}

// Keeps the matching lines in log order, duplicates included, so comparing the whole vector
// catches a missing, repeated or misplaced event at once.
std::vector<std::string> rewardedLines(const eng::Log& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.find("HandleRewardBasedVideo") != std::string::npos) out.push_back(l);
    return out;
}

TEST_F(LevelAds, EachClosedRewardedVideoStartsOneNewLoadAndEveryEventLogsOnce) {
    loadLevel(0);
    frames(2);
    auto& ads = game::AdsManager::Instance(engine());
    // Counted before any show, so that the same check after three rounds would reveal handlers
    // added again by a show or a reload.
    EXPECT_EQ(primaryAds().subscriptions(ScriptedAd::Rewarded), 6);
    primaryAds().scriptRewardedShow(eng::AdReward{"gems", 2.5});
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // The log and the load count start afresh in each round, while the show count keeps
        // growing and is therefore compared with the round number.
        engine().log().clear();
        const int loads = primaryAds().loadRequests(ScriptedAd::Rewarded);
        ads.ShowRewardBasedVideo();
        EXPECT_EQ(primaryAds().shows(ScriptedAd::Rewarded), round);
        frames(2);
        // Loaded comes last because it belongs to the reload that the close started, and the next
        // round needs that ad.
        const std::vector<std::string> expected{
            "info: HandleRewardBasedVideoOpened event received",
            "info: HandleRewardBasedVideoStarted event received",
            "info: HandleRewardBasedVideoRewarded event received for 2.5 gems",
            "info: HandleRewardBasedVideoClosed event received",
            "info: HandleRewardBasedVideoLoaded event received.",
        };
        EXPECT_EQ(rewardedLines(engine().log()), expected);
        EXPECT_EQ(primaryAds().loadRequests(ScriptedAd::Rewarded), loads + 1);
    }
    EXPECT_EQ(primaryAds().subscriptions(ScriptedAd::Rewarded), 6) << "the handlers are subscribed once";
    EXPECT_EQ(prefs().getString(game::kGetReward), "true");
}

// Unlike an interstitial, a refused rewarded ask leaves nothing pending: the load it starts only
// logs its arrival.
TEST_F(LevelAds, ARewardedVideoAskedForBeforeItLoadedStartsALoadAndIsNotShownLater) {
    makeEngine();
    primaryAds().scriptLoads(ScriptedAd::Rewarded, std::nullopt);
    loadLevel(0);
    frames(2);
    const int loads = primaryAds().loadRequests(ScriptedAd::Rewarded);
    // The check below compares the entire log, so the lines written while the level loaded must be
    // gone first.
    engine().log().clear();
    game::AdsManager::Instance(engine()).ShowRewardBasedVideo();
    const std::vector<std::string> expected{"info: we are here", "info: Reward based video ad is not ready yet."};
    EXPECT_EQ(engine().log().lines(), expected);
    EXPECT_EQ(primaryAds().loadRequests(ScriptedAd::Rewarded), loads + 1);
    primaryAds().completeLoads(ScriptedAd::Rewarded, eng::LoadOutcome{});
    frames(2);
    EXPECT_EQ(logged("info: HandleRewardBasedVideoLoaded event received."), 1);
    EXPECT_EQ(primaryAds().shows(ScriptedAd::Rewarded), 0);
}

// Every load is scripted to fail, so a retry from the failure handler would raise the count above
// the bootstrap's single request within these frames.
TEST_F(LevelAds, AFailedRewardedLoadLogsTheNetworksMessageAndDoesNotRetry) {
    makeEngine();
    primaryAds().scriptLoads(ScriptedAd::Rewarded, eng::LoadOutcome{false, "no fill"});
    loadLevel(0);
    frames(3);
    EXPECT_EQ(logged("info: HandleRewardBasedVideoFailedToLoad event received with message: no fill"), 1);
    EXPECT_EQ(primaryAds().loadRequests(ScriptedAd::Rewarded), 1);
}

TEST_F(LevelAds, TheRewardIsWrittenToTheStoreFileAtOnce) {
    TempDir dir;
    makeEngine(dir.path().string());
    loadLevel(0);
    frames(2);
    // Stops the test here if the store has no file behind it, since the copy below needs one.
    ASSERT_TRUE(prefs().persistent());
    game::AdsManager::Instance(engine()).ShowRewardBasedVideo();
    frames(1);
    ASSERT_EQ(prefs().getString(game::kGetReward), "true");

    // The main file alone, without its journal, must hold the reward: the store was flushed.
    const std::filesystem::path copy = dir.path() / "copy.db";
    std::filesystem::copy_file(prefs().filePath(), copy);
    eng::Log log;
    log.setEchoToStderr(false);
    // A second store opened on the copy can return only what was in the file, not a value the
    // running engine still holds in memory.
    auto reread = eng::PrefsStore::open(copy.string(), log);
    EXPECT_EQ(reread->getString(game::kGetReward), "true");
}

}  // namespace
}  // namespace gametest
