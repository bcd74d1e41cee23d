// The splash scene at launch: the privacy consent, the way on to the menu, the splash interstitial
// under its switch, and the real-time wait before the loading panel.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/app_services.h"
#include "engine/ui/slider.h"
#include "game/flow/load_level_async.h"
#include "game/flow/saved_keys.h"
#include "game/services/remote_switches.h"
#include "tests/game/flow/splash_fixture.h"
#include "tests/game/level/temp_dir.h"

namespace gametest {
namespace {

constexpr const char* kAccept = "Canvas/PrivacyPanel/Card/Accept";
constexpr const char* kDecline = "Canvas/PrivacyPanel/Card/Decline";
constexpr const char* kClose = "Canvas/PrivacyPanel/Card/Close";
constexpr const char* kPolicy = "Canvas/PrivacyPanel/Card/Policy";

using SplashConsent = SplashFixture;

TEST_F(SplashConsent, AFirstLaunchRecordsNoConsentAndAsksAfterThreeSecondsWithNoInterstitial) {
    TempDir dir;
    makeEngine(dir.path().string());
    launch();
    EXPECT_EQ(prefs().getInt(game::kDeclined, -1), 1);
    EXPECT_TRUE(topBannerShown());
    runReal(2.9);
    EXPECT_FALSE(privacyShown());
    runReal(0.2);
    EXPECT_TRUE(privacyShown());
    runReal(10.0);  // nothing goes on to the menu until the player closes the panel
    EXPECT_EQ(scene(), kSplash);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(interstitialShows(), 0);
    EXPECT_FALSE(interstitialPending());
}

TEST_F(SplashConsent, ClosingAfterADeclineGoesToTheMenuButAsksAgainAtTheNextLaunch) {
    TempDir dir;
    makeEngine(dir.path().string());
    launch();
    runReal(3.1);
    click(kDecline);
    EXPECT_EQ(prefs().getInt(game::kDeclined), 1);
    click(kClose);
    EXPECT_FALSE(privacyShown());
    EXPECT_EQ(prefs().getInt(game::kDeclined), 1) << "closing is no consent when the player has just declined";
    EXPECT_TRUE(interstitialShows() > 0 || interstitialPending()) << "closing the panel asks for an interstitial";
    runReal(0.9);
    EXPECT_FALSE(loadingShown());
    ASSERT_TRUE(runUntil([&] { return scene() == kMenuScene; })) << "the loading panel loads the menu";

    makeEngine(dir.path().string());  // the next launch
    launch();
    EXPECT_EQ(prefs().getInt(game::kDeclined), 1);
    runReal(3.1);
    EXPECT_TRUE(privacyShown());
}

TEST_F(SplashConsent, AcceptingAfterADeclineRecordsConsentGoesOnAndTheNextLaunchSkipsThePanel) {
    TempDir dir;
    makeEngine(dir.path().string());
    launch();
    runReal(3.1);
    click(kDecline);
    EXPECT_TRUE(privacyShown()) << "a decline only records the choice";
    click(kAccept);  // the last choice stands; the accept button also closes the panel
    EXPECT_FALSE(privacyShown());
    EXPECT_EQ(prefs().getInt(game::kDeclined), 0);
    ASSERT_TRUE(runUntil([&] { return scene() == kMenuScene; }));

    makeEngine(dir.path().string());
    launch();
    runReal(1.1);
    EXPECT_TRUE(loadingShown() || scene() == kMenuScene);
    EXPECT_EQ(interstitialShows(), 0) << "the splash switch is off";
}

TEST_F(SplashConsent, ClosingWithNoChoiceRecordsConsent) {
    makeEngine();
    launch();
    runReal(3.1);
    click(kClose);
    EXPECT_EQ(prefs().getInt(game::kDeclined), 0);
    EXPECT_TRUE(runUntil([&] { return scene() == kMenuScene; }));
}

TEST_F(SplashConsent, AnAcceptSurvivesAKillBeforeThePanelIsClosed) {
    TempDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // the first launch, killed right after the accept, before the panel closes
        try {
            makeEngine(dir.path().string());
            launch();
            runReal(3.1);
            engine().scene().requireObjectOfType<game::SplashHnadler>().OnAcceptClicked();
            kill(getpid(), SIGKILL);
        } catch (...) {
        }
        _exit(1);  // never back into the test runner
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the first launch did not get as far as the accept";

    makeEngine(dir.path().string());
    launch();
    EXPECT_EQ(prefs().getInt(game::kDeclined, -1), 0);
    runReal(0.9);
    EXPECT_FALSE(loadingShown());
    EXPECT_FALSE(privacyShown());
    runReal(0.2);
    EXPECT_TRUE(loadingShown() || scene() == kMenuScene) << "with consent the loading panel follows 1 s after launch";
    EXPECT_TRUE(runUntil([&] { return scene() == kMenuScene; }));
}

// Consent given: the splash interstitial is asked for on the first frame only when its switch is
// on; one not loaded yet is shown when its load completes, which may be on the menu.
TEST_F(SplashConsent, TheSplashInterstitialFollowsItsSwitchAndItsLoad) {
    struct Case {
        const char* name;
        bool switchOn;
        bool loadsAtOnce;
        int showsOnSplash;
        int showsOnMenu;  // after a load completed there
    } const cases[] = {
        {"switch off", false, true, 0, 0},
        {"switch off, nothing loaded", false, false, 0, 0},
        {"switch on, loaded", true, true, 1, 1},
        {"switch on, loaded later", true, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeEngine();
        prefs().setInt(game::kDeclined, 0);
        engine().provide(std::make_unique<game::RemoteSwitches>()).set("interstitial_splashloading", c.switchOn);
        if (!c.loadsAtOnce) primaryAds().scriptLoads(eng::ScriptedAd::Interstitial, std::nullopt);
        launch();
        EXPECT_TRUE(topBannerShown());
        runReal(0.5);
        EXPECT_EQ(interstitialShows(), c.showsOnSplash);
        EXPECT_EQ(interstitialPending(), c.switchOn && !c.loadsAtOnce);
        ASSERT_TRUE(runUntil([&] { return scene() == kMenuScene; }));
        primaryAds().completeLoads(eng::ScriptedAd::Interstitial, {});
        frames(2);
        EXPECT_EQ(interstitialShows(), c.showsOnMenu);
        EXPECT_FALSE(interstitialPending());
        endEngine();
    }
}

TEST_F(SplashConsent, TheWaitBeforeTheLoadingPanelIsRealTimeEvenAtTimeScaleZero) {
    makeEngine();
    prefs().setInt(game::kDeclined, 0);
    launch();
    engine().time().timeScale = 0.0f;
    const double gameTime = engine().time().time;
    runReal(0.9);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(engine().time().time, gameTime) << "the game's clock stands still";
    runReal(0.2);
    EXPECT_TRUE(loadingShown() || scene() == kMenuScene);
}

// The bar shows the load's progress over 0.9: it climbs, and in the last frame before the switch
// (progress above 0.81 at this frame length) it stands beyond 90, which the raw share never reaches.
TEST_F(SplashConsent, TheLoadingBarClimbsPastTheRawProgressBeforeTheMenuOpens) {
    makeEngine();
    prefs().setInt(game::kDeclined, 0);
    engine().scenes().setAsyncLoad({0.5f});
    launch();
    std::vector<float> bar;
    while (scene() == kSplash && engine().time().unscaledTime < 10.0) {
        frames(1);
        if (scene() == kSplash && loadingShown())
            bar.push_back(engine().scene().findPath("Canvas/LoadingPanel/Bar")->getComponent<eng::Slider>()->value());
    }
    ASSERT_EQ(scene(), kMenuScene);
    ASSERT_GE(bar.size(), 3u);
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_GT(bar[bar.size() / 2], 0.0f);
    EXPECT_LT(bar[bar.size() / 2], 100.0f);
    EXPECT_GT(bar.back(), 90.0f);
}

TEST_F(SplashConsent, ThePolicyLinkOpensOnlyAsAWebLink) {
    static std::string opened;
    opened.clear();
    makeEngine();
    engine().get<eng::AppServices>().setLauncherForTests([](const std::string& url) {
        opened = url;
        return true;
    });
    launch();
    runReal(3.1);
    click(kPolicy);
    EXPECT_EQ(opened, "https://tarvolt.example.org/privacy");

    opened.clear();
    auto& splash = engine().scene().requireObjectOfType<game::SplashHnadler>();
    splash.privacyLink = "--help; xdg-settings";
    splash.OpenPrivacyURL();
    EXPECT_EQ(opened, "") << "only http(s) links reach the launcher";
}

}  // namespace
}  // namespace gametest
