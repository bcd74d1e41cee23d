// The games services client over the real saved store's SQLite file: sign-in, achievements and a
// leaderboard, their survival across a restart, and completions that wait for the next frame.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/games_services.h"
#include "prefs_store_fixture.h"

namespace {

using eng::GamesServices;
using prefstest::PrefsStoreTest;

constexpr const char* kBoard = "CgkIboardAAAAAAAAA";
constexpr const char* kOnce = "CgkIonceAAAAAAAAAA";
constexpr const char* kSteps = "CgkIstepsAAAAAAAAA";  // 5 steps

// A total of 0 marks an achievement unlocked in one go, 5 one that counts steps; the tests below
// rely on both kinds and on kOnce coming first.
eng::GamesCatalogue catalogue() {
    eng::GamesCatalogue c;
    c.leaderboards = {{kBoard, "Best"}};
    c.achievements = {{kOnce, "Once", "In one go", 0}, {kSteps, "Steps", "Five steps", 5}};
    return c;
}

class GamesServicesTest : public PrefsStoreTest {
protected:
    void SetUp() override {
        PrefsStoreTest::SetUp();
        engine_ = std::make_unique<eng::Engine>(eng::EngineDef{"", "", false});
        // Stays open while clients work on the same file through filePath(), until a test resets
        // it.
        store_ = open();
    }
    // A client of the store's file for `account`, as a new run of the game makes it.
    std::unique_ptr<GamesServices> client(const std::string& account = "Ada") {
        return std::make_unique<GamesServices>(*engine_, eng::GamesServicesDef{account, store_->filePath(), catalogue()});
    }
    // Runs the completions a frame delivers and hands back what the last one said.
    static bool signIn(GamesServices& g) {
        // False until told otherwise, so a completion that the frame fails to deliver counts as a
        // failed sign-in.
        bool ok = false;
        // The handler captures a local by reference, so beginFrame() has to run it before this
        // function returns.
        g.authenticate([&](bool s) { ok = s; });
        g.beginFrame();
        return ok;
    }
    // The reference points into views_, which the next call replaces, so use the result at once
    // and do not hold two of them. An unknown id throws, which fails the test.
    const eng::AchievementView& view(GamesServices& g, const char* id) {
        views_ = g.achievements();
        for (const auto& v : views_)
            if (v.def->id == id) return v;
        throw std::runtime_error("no achievement");
    }

    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::PrefsStore> store_;
    std::vector<eng::AchievementView> views_;
};

TEST_F(GamesServicesTest, BeforeSignInTheScreensOpenNothingAndEveryReportFails) {
    auto g = client();
    EXPECT_FALSE(g->isAuthenticated());
    EXPECT_FALSE(g->showLeaderboard(kBoard));
    EXPECT_FALSE(g->showAchievements());
    EXPECT_EQ(g->screen(), eng::GamesScreen::None);
    std::vector<bool> results;
    g->reportProgress(kOnce, 100.0, [&](bool s) { results.push_back(s); });
    g->incrementAchievement(kSteps, 1, [&](bool s) { results.push_back(s); });
    g->reportScore(10, kBoard, [&](bool s) { results.push_back(s); });
    // Refused reports answer through the same queue as accepted ones: all three handlers run here.
    g->beginFrame();
    EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(g->popup(), nullptr);

    ASSERT_TRUE(signIn(*g));
    EXPECT_FALSE(g->showLeaderboard("CgkIunknownAAAAAAA")) << "an id the account does not hold";
    EXPECT_TRUE(g->showLeaderboard(kBoard));
    EXPECT_EQ(g->shownLeaderboard()->id, kBoard);
    EXPECT_TRUE(g->showAchievements());
    EXPECT_EQ(g->screen(), eng::GamesScreen::Achievements);
}

TEST_F(GamesServicesTest, ACompletionWaitsForTheNextFrameAndAnEmptyAccountCannotSignIn) {
    auto g = client();
    int calls = 0;
    g->authenticate([&](bool s) {
        // Success adds 1 and failure 100, so a total of 1 means exactly one call, and a successful
        // one.
        calls += s ? 1 : 100;
        EXPECT_NE(g->popup(), nullptr) << "the welcome is queued before the handler can move it";
    });
    EXPECT_EQ(calls, 0) << "never inside the call that asked";
    EXPECT_FALSE(g->isAuthenticated());
    EXPECT_EQ(g->popup(), nullptr);
    g->beginFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(g->isAuthenticated());
    // A second frame must not deliver the same completion again.
    g->beginFrame();
    EXPECT_EQ(calls, 1);

    auto nobody = client("");
    EXPECT_FALSE(signIn(*nobody));
    EXPECT_FALSE(nobody->isAuthenticated());
    EXPECT_EQ(eng::desktopAccountName(nullptr), "Player");
    EXPECT_EQ(eng::desktopAccountName("  "), "Player");
    EXPECT_EQ(eng::desktopAccountName("ada"), "ada");
}

TEST_F(GamesServicesTest, TheProfileItsProgressAndItsScoreSurviveARestartAndTheStoreKeepsItsValues) {
    // Lives in the same file as the games tables, to show that neither side damages the other.
    store_->setInt("PlayerCash", 250);
    {
        auto g = client();
        ASSERT_TRUE(signIn(*g));
        g->reportProgress(kOnce, 100.0, {});
        g->incrementAchievement(kSteps, 2, {});
        g->reportScore(4200, kBoard, {});
        // The client goes at the end of this block, before the store closes, so the reopened file
        // has no user left from the first run.
        g->beginFrame();
    }
    store_.reset();
    // The next run: the store judges the file with the games tables in it as its own.
    store_ = open();
    EXPECT_TRUE(asideFiles().empty()) << "the store moved its file aside";
    EXPECT_EQ(store_->getInt("PlayerCash"), 250);
    auto g = client();
    ASSERT_TRUE(g->persistent());
    EXPECT_FALSE(g->isAuthenticated()) << "signed out until this run signs in";
    // Entry 0 is kOnce, already at 100 percent in the file, so a 0 here shows that signing in is
    // what reveals it.
    EXPECT_TRUE(g->achievements()[0].percent == 0.0) << "nothing shown while signed out";
    ASSERT_TRUE(signIn(*g));
    EXPECT_EQ(g->playerName(), "Ada");
    EXPECT_TRUE(view(*g, kOnce).unlocked);
    EXPECT_EQ(view(*g, kSteps).steps, 2);
    const auto own = g->ownEntry(kBoard);
    EXPECT_EQ(own.rank, 1);
    EXPECT_EQ(own.score, 4200);
}

TEST_F(GamesServicesTest, ProgressUnlocksOnlyAtAFullHundredAndNeverGoesBack) {
    auto g = client();
    ASSERT_TRUE(signIn(*g));
    std::vector<bool> results;
    auto note = [&](bool s) { results.push_back(s); };
    g->reportProgress(kOnce, 99.99, note);
    g->reportProgress(kSteps, 79.0, note);  // 3.95 of 5 steps: 3
    g->reportProgress(kOnce, std::nan(""), note);
    g->reportProgress("CgkIunknownAAAAAAA", 100.0, note);
    g->beginFrame();
    // One entry per report in the order made: 99.99 is accepted although it unlocks nothing.
    EXPECT_EQ(results, (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(view(*g, kOnce).unlocked);
    EXPECT_EQ(view(*g, kSteps).steps, 3);
    // Worked out from whole steps, 3 of 5, not from the 79 reported.
    EXPECT_DOUBLE_EQ(view(*g, kSteps).percent, 60.0);

    // 20 percent of 5 is 1 step, less than the 3 held. The views are read with no frame between: a
    // report takes effect at once and its completion alone waits.
    g->reportProgress(kSteps, 20.0, {});
    EXPECT_EQ(view(*g, kSteps).steps, 3) << "a lower share leaves the steps";
    g->reportProgress(kOnce, 100.0, {});
    EXPECT_TRUE(view(*g, kOnce).unlocked);
    EXPECT_EQ(view(*g, kOnce).percent, 100.0);
    ASSERT_NE(g->popup(), nullptr);
}

TEST_F(GamesServicesTest, IncrementsAddUpToTheTotalWhichUnlocksOnceWithAPopUp) {
    auto g = client();
    ASSERT_TRUE(signIn(*g));
    g->beginFrame();
    struct Case {
        const char* what;
        const char* id;
        int steps;
        bool success;
        std::int64_t reached;
        bool unlocked;
    };
    // The rows run in order on one client, so each kSteps row starts where the last left off: 2,
    // still 2 after two refusals, then 2 + 1000 capped at 5. Reordering them changes the expected
    // values.
    const Case cases[] = {
        {"two steps", kSteps, 2, true, 2, false},
        {"zero steps are refused", kSteps, 0, false, 2, false},
        {"negative steps are refused", kSteps, -3, false, 2, false},
        {"past the total stops at it and unlocks", kSteps, 1000, true, 5, true},
        {"more after the unlock changes nothing", kSteps, 1, true, 5, true},
        {"an achievement unlocked in one go takes no steps", kOnce, 1, false, 0, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so a completion that never comes fails the
        // check.
        bool result = !c.success;
        g->incrementAchievement(c.id, c.steps, [&](bool s) { result = s; });
        g->beginFrame();
        EXPECT_EQ(result, c.success) << c.what;
        EXPECT_EQ(view(*g, c.id).steps, c.reached) << c.what;
        EXPECT_EQ(view(*g, c.id).unlocked, c.unlocked) << c.what;
    }
    EXPECT_EQ(view(*g, kSteps).percent, 100.0);
}

TEST_F(GamesServicesTest, AScoreKeepsAllSixtyFourBitsAndTheBoardKeepsEachPlayersHighest) {
    // In rising order, so each one replaces the last. 2^53 + 1 is the first whole number a double
    // cannot hold, so it would come back changed if a score passed through one.
    const std::int64_t values[] = {std::numeric_limits<std::int64_t>::min(), -1, (std::int64_t{1} << 53) + 1,
                                   std::numeric_limits<std::int64_t>::max()};
    auto g = client();
    ASSERT_TRUE(signIn(*g));
    for (std::int64_t v : values) {
        g->reportScore(v, kBoard, {});
        EXPECT_EQ(g->ownEntry(kBoard).score, v);
    }
    g->reportScore(7, kBoard, {});
    EXPECT_EQ(g->ownEntry(kBoard).score, std::numeric_limits<std::int64_t>::max()) << "a lower score does not replace";
    // Client before store, then both anew, so the score can come from nowhere but the file.
    g.reset();
    store_.reset();
    store_ = open();
    g = client();
    ASSERT_TRUE(signIn(*g));
    EXPECT_EQ(g->leaderboard(kBoard, 8).at(0).score, std::numeric_limits<std::int64_t>::max()) << "after a restart too";
}

TEST_F(GamesServicesTest, TheBoardListsHighestFirstWithEqualScoresInTheOrderReached) {
    // Bo reports twice: the later 100 neither replaces 300 nor costs Bo the place ahead of Di, who
    // reached 300 second. Equal scores still get different ranks, 2 and 3.
    const struct {
        const char* player;
        std::int64_t score;
    } reports[] = {{"Bo", 300}, {"Cy", 900}, {"Di", 300}, {"Ed", -5}, {"Bo", 100}};
    for (const auto& r : reports) {
        // A new client per player on the same file, so the board gathers all of them.
        auto g = client(r.player);
        ASSERT_TRUE(signIn(*g));
        g->reportScore(r.score, kBoard, {});
    }
    auto di = client("Di");
    ASSERT_TRUE(signIn(*di));
    const auto rows = di->leaderboard(kBoard, 8);
    std::vector<std::string> order;
    for (const auto& r : rows) order.push_back(std::to_string(r.rank) + " " + r.player + " " + std::to_string(r.score) + (r.you ? " you" : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"1 Cy 900", "2 Bo 300", "3 Di 300 you", "4 Ed -5"}));
    EXPECT_EQ(di->ownEntry(kBoard).rank, 3);
    // The second argument caps the rows: four are on the board, two come back.
    EXPECT_EQ(di->leaderboard(kBoard, 2).size(), 2u);
}

TEST_F(GamesServicesTest, PopUpsShowOneAfterAnotherForTheirTimeAtTheGravityAsked) {
    auto g = client();
    g->authenticate({});
    g->beginFrame();
    // Queued behind the welcome from the frame before, which is still showing.
    g->reportProgress(kOnce, 100.0, {});
    EXPECT_EQ(g->popupGravity(), eng::kGravityTop);
    g->setPopupGravity(eng::kGravityBottom);
    g->setPopupGravity(17);
    EXPECT_EQ(g->popupGravity(), eng::kGravityBottom) << "an unknown gravity keeps the current one";
    ASSERT_NE(g->popup(), nullptr);
    EXPECT_EQ(g->popup()->kind, eng::GamesPopup::Kind::SignedIn);
    EXPECT_EQ(g->popup()->title, "Welcome, Ada");
    // Long enough to end one pop-up per frame. The value stays set, so the first beginFrame()
    // brings up the unlock and the second, with no new value, clears it.
    engine_->time().unscaledDeltaTime = 3.0f;
    g->beginFrame();
    ASSERT_NE(g->popup(), nullptr);
    EXPECT_EQ(g->popup()->kind, eng::GamesPopup::Kind::Unlocked);
    EXPECT_EQ(g->popup()->text, "Once");
    g->beginFrame();
    EXPECT_EQ(g->popup(), nullptr);
}

}  // namespace

namespace {

TEST(GamesCatalogue, TheAccountsFileLoadsWholeAndFaultyEntriesAreLeftOutWithALine) {
    eng::Log log;
    log.setEchoToStderr(false);
    const auto real = eng::loadGamesCatalogue(TARVOLT_SOURCE_DIR "/assets/games/games_services.json", log);
    // A load without faults logs nothing. The counts below follow the real file and must change
    // with it.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(real.leaderboards.size(), 1u);
    EXPECT_EQ(real.achievements.size(), 5u);
    for (const auto& a : real.achievements) EXPECT_TRUE(eng::isGamesId(a.id)) << a.id;

    // The counts show what survives each fault. Ids are unique across both lists, so a repeated
    // one keeps the leaderboard and drops the achievement; a bad name drops its own entry and
    // keeps the one before.
    const struct {
        const char* what;
        const char* text;
        size_t leaderboards, achievements;
    } cases[] = {
        {"a short id", R"({"leaderboards": [{"id": "CgkIshort", "name": "B"}]})", 0, 0},
        {"an id with a dash", R"({"achievements": [{"id": "CgkI-AAAAAAAAAAAAA"}]})", 0, 0},
        {"a repeated id", R"({"leaderboards": [{"id": "CgkIboardAAAAAAAAA"}], "achievements": [{"id": "CgkIboardAAAAAAAAA"}]})", 1, 0},
        {"negative steps", R"({"achievements": [{"id": "CgkIstepsAAAAAAAAA", "totalSteps": -1}]})", 0, 0},
        {"a name of the wrong type keeps what was read", R"({"leaderboards": [{"id": "CgkIboardAAAAAAAAA"}, {"id": "CgkIboardBAAAAAAAA", "name": 5}]})", 1, 0},
        {"not an object", "[1, 2]", 0, 0},
        {"not JSON", "{", 0, 0},
    };
    for (const auto& c : cases) {
        log.clear();
        const auto got = eng::parseGamesCatalogue(c.text, "case.json", log);
        EXPECT_EQ(got.leaderboards.size(), c.leaderboards) << c.what;
        EXPECT_EQ(got.achievements.size(), c.achievements) << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what;
    }
}

}  // namespace
