// The menu's games services buttons on the real menu scene played headless, over the engine's real
// client and the saved store's SQLite file: what each button does before and after a sign-in, the
// back key on an open screen, and the class-wide reports.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/app/games_view.h"
#include "engine/platform/games_services.h"
#include "engine/ui/ui_system.h"
#include "game/services/play_services_script.h"
#include "tests/game/level/temp_dir.h"
#include "tests/game/menu/menu_fixture.h"

namespace gametest {
namespace {

constexpr const char* kSignIn = "Canvas/MainPanel/SignIn";
constexpr const char* kLeaderboard = "Canvas/MainPanel/Leaderboard";
constexpr const char* kAchievements = "Canvas/MainPanel/Achievements";
constexpr const char* kFirstFinish = "CgkI8tRvLtWcEAIQAQ";
constexpr const char* kCoins = "CgkI8tRvLtWcEAIQAw";  // 500 steps

class MenuGames : public MenuFixture {
protected:
    eng::GamesServices& games() const { return engine().get<eng::GamesServices>(); }
    // The main panel, as the menu's start-up walks to it.
    void toMainPanel() {
        startMenu();
        if (!shown(kSignIn)) click("Canvas/QuitPanel/Stay");
        ASSERT_TRUE(shown(kSignIn));
    }
};

TEST_F(MenuGames, TheScreensDoNothingBeforeSignInAndOpenAfterItWithPopUpsAtTheBottom) {
    toMainPanel();
    click(kLeaderboard);
    click(kAchievements);
    EXPECT_FALSE(games().isAuthenticated());
    EXPECT_EQ(games().screen(), eng::GamesScreen::None);
    EXPECT_EQ(games().popup(), nullptr) << "no sign-in is started for them";

    click(kSignIn);
    EXPECT_TRUE(games().popup() == nullptr || games().popupGravity() == eng::kGravityBottom) << "the welcome is never drawn at the top first";
    frames(1);  // the sign-in completes in the next frame
    ASSERT_TRUE(games().isAuthenticated());
    EXPECT_EQ(games().popupGravity(), eng::kGravityBottom);
    ASSERT_NE(games().popup(), nullptr);
    EXPECT_EQ(games().popup()->kind, eng::GamesPopup::Kind::SignedIn);

    click(kLeaderboard);
    ASSERT_EQ(games().screen(), eng::GamesScreen::Leaderboard);
    EXPECT_EQ(games().shownLeaderboard()->id, game::playServicesScript::kLeaderboardId);
    // The open screen takes the back key: it closes, and the menu stays where it was.
    back();
    frames(1);
    EXPECT_EQ(games().screen(), eng::GamesScreen::None);
    EXPECT_TRUE(shown(kSignIn));
    EXPECT_FALSE(shown("Canvas/QuitPanel"));

    auto& ui = engine().get<eng::UiSystem>();
    const eng::vec2 play = ui.boxOf(object("Canvas/MainPanel/Play"))->center();
    EXPECT_NE(ui.selectableAt(play), nullptr);
    click(kAchievements);
    EXPECT_EQ(games().screen(), eng::GamesScreen::Achievements);
    // While it is up the menu's buttons under it take no press.
    EXPECT_EQ(ui.selectableAt(play), nullptr);
    EXPECT_EQ(errorsLogged(), 0);
}

TEST_F(MenuGames, AFailedSignInShowsNothingLogsNothingAndLeavesThePopUpsWhereTheyWere) {
    toMainPanel();
    games().setAccountName("");  // the player backed out of choosing an account
    const int linesBefore = static_cast<int>(engine().log().lines().size());
    click(kSignIn);
    frames(2);
    EXPECT_FALSE(games().isAuthenticated());
    EXPECT_EQ(games().popup(), nullptr);
    EXPECT_EQ(games().popupGravity(), eng::kGravityTop);
    EXPECT_EQ(static_cast<int>(engine().log().lines().size()), linesBefore);
    click(kLeaderboard);
    EXPECT_EQ(games().screen(), eng::GamesScreen::None);
    // Calling it again runs the whole sequence again.
    games().setAccountName("Ada");
    click(kSignIn);
    frames(1);
    EXPECT_TRUE(games().isAuthenticated());
    EXPECT_EQ(games().popupGravity(), eng::kGravityBottom);
}

TEST_F(MenuGames, AnOpenScreenTakesEveryPressAndClosesFromItsCloseButtonOnly) {
    toMainPanel();
    click(kSignIn);
    frames(1);
    click(kAchievements);
    ASSERT_EQ(games().screen(), eng::GamesScreen::Achievements);
    auto& ui = engine().get<eng::UiSystem>();
    const eng::GamesLayout l = eng::layoutGamesScreen(ui.screenSize());
    auto tap = [&](eng::vec2 down, eng::vec2 up) {
        ui.queuePointer({eng::PointerEvent::Kind::Down, down});
        ui.queuePointer({eng::PointerEvent::Kind::Up, up});
        frames(1);
    };
    // On the Play button, which the card covers: the menu does not start.
    tap(ui.boxOf(object("Canvas/MainPanel/Play"))->center(), ui.boxOf(object("Canvas/MainPanel/Play"))->center());
    EXPECT_EQ(games().screen(), eng::GamesScreen::Achievements);
    EXPECT_TRUE(shown(kSignIn)) << "the press reached the Play button under the screen";
    // Pressed on the card and released on the ×, or the other way round: nothing.
    tap(l.panel.center(), l.closeButton.center());
    tap(l.closeButton.center(), l.panel.center());
    EXPECT_EQ(games().screen(), eng::GamesScreen::Achievements);
    tap(l.closeButton.center(), l.closeButton.center());
    EXPECT_EQ(games().screen(), eng::GamesScreen::None);
    EXPECT_TRUE(shown(kSignIn));
    // Closed, the menu takes presses again.
    tap(ui.boxOf(object("Canvas/MainPanel/Play"))->center(), ui.boxOf(object("Canvas/MainPanel/Play"))->center());
    EXPECT_FALSE(shown(kSignIn));
}

TEST_F(MenuGames, TheClassWideReportsReachTheClientOnlyOnceASignInActivatedIt) {
    toMainPanel();
    std::vector<eng::GamesReport> seen;
    games().setReportHook([&](const eng::GamesReport& r) { seen.push_back(r); });
    game::playServicesScript::UnlockAchievement(engine(), kFirstFinish);
    EXPECT_TRUE(seen.empty()) << "no active client before a sign-in";

    click(kSignIn);
    frames(1);
    game::playServicesScript::UnlockAchievement(engine(), kFirstFinish);
    game::playServicesScript::IncrementAchievement(engine(), kCoins, 499);
    game::playServicesScript::IncrementAchievement(engine(), kCoins, 1);
    const std::int64_t big = std::numeric_limits<std::int64_t>::max() - 1;
    game::playServicesScript::AddScoreToLeaderboard(engine(), game::playServicesScript::kLeaderboardId, big);
    frames(1);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].kind, eng::GamesReport::Kind::Progress);
    EXPECT_EQ(seen[0].percent, 100.0) << "exactly";
    EXPECT_EQ(seen[3].score, big);
    for (const auto& a : games().achievements())
        if (a.def->id == kFirstFinish || a.def->id == kCoins) {
            EXPECT_TRUE(a.unlocked) << a.def->name;
        }
    EXPECT_EQ(games().ownEntry(game::playServicesScript::kLeaderboardId).score, big);
}

TEST_F(MenuGames, ASignInOfOneRunKeepsItsProfileForTheNext) {
    TempDir dir;
    makeEngine(dir.path().string());
    toMainPanel();
    ASSERT_TRUE(games().persistent());
    click(kSignIn);
    frames(1);
    const std::string name = games().playerName();
    game::playServicesScript::UnlockAchievement(engine(), kFirstFinish);
    game::playServicesScript::AddScoreToLeaderboard(engine(), game::playServicesScript::kLeaderboardId, 1234);
    frames(1);
    endEngine();

    makeEngine(dir.path().string());
    toMainPanel();
    EXPECT_FALSE(games().isAuthenticated());
    click(kLeaderboard);
    EXPECT_EQ(games().screen(), eng::GamesScreen::None) << "a new run signs in again first";
    click(kSignIn);
    frames(1);
    EXPECT_EQ(games().playerName(), name);
    EXPECT_EQ(games().ownEntry(game::playServicesScript::kLeaderboardId).score, 1234);
    EXPECT_TRUE(games().achievements().front().unlocked);
    EXPECT_EQ(errorsLogged(), 0);
}

}  // namespace
}  // namespace gametest
