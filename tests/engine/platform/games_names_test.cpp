// What the games screens list: a player's name kept and shown within its bound, cut between whole
// characters, and the lists read when a screen opens and when this client's report changes them,
// never once per frame (another writer's change shows at the next opening).
#include <sqlite3.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/games_services.h"
#include "prefs_store_fixture.h"

namespace {

using eng::GamesServices;

// Checks how player names are cut and when a client's lists are read again from the file. The
// fixture opens one store, and signedIn builds clients on its path, so a second client or a bare
// SQLite connection can act as another writer. What a client shows is a snapshot: opening a screen
// takes it, and a report of its own that changes something takes it anew, while beginFrame leaves
// it alone.
constexpr const char* kBoard = "CgkIboardAAAAAAAAA";
constexpr const char* kOnce = "CgkIonceAAAAAAAAAA";

eng::GamesCatalogue catalogue() {
    eng::GamesCatalogue c;
    c.leaderboards = {{kBoard, "Best"}};
    c.achievements = {{kOnce, "Once", "In one go", 0}};
    return c;
}

// Counts characters of valid UTF-8 by skipping continuation bytes, whose top two bits are 10. The
// letter é is the bytes C3 A9: C3 counts and A9 does not, which gives one.
std::size_t chars(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

class GamesScreensTest : public prefstest::PrefsStoreTest {
protected:
    void SetUp() override {
        PrefsStoreTest::SetUp();
        engine_ = std::make_unique<eng::Engine>(eng::EngineDef{"", "", false});
        store_ = open();
    }
    // Clients differ in the account alone; engine, file and catalogue are the same. A frame is run
    // after authenticate so that a test gets the client with its sign-in behind it.
    std::unique_ptr<GamesServices> signedIn(const std::string& account) {
        auto g = std::make_unique<GamesServices>(*engine_, eng::GamesServicesDef{account, store_->filePath(), catalogue()});
        g->authenticate({});
        g->beginFrame();
        return g;
    }
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::PrefsStore> store_;
};

TEST(PlayerNames, AreCutBetweenWholeCharactersAndShortenedWithAnEllipsis) {
    struct Case {
        const char* name;
        std::string in;
        std::string kept;   // firstChars(in, 4)
        std::string shown;  // shortenedName(in, 4)
    };
    // The bound counts characters, not bytes, and the ellipsis is one of them: "Adams" at 4 is
    // kept as "Adam" but shown as "Ada" and the ellipsis. "Adam" fits exactly and is shown whole.
    const Case cases[] = {
        {"short", "Ada", "Ada", "Ada"},
        {"exactly the bound", "Adam", "Adam", "Adam"},
        {"one more", "Adams", "Adam", "Ada\u2026"},
        {"two-byte letters", "\u00c9lodie", "\u00c9lod", "\u00c9lo\u2026"},
        {"four-byte characters", "\U0001F697\U0001F697\U0001F697\U0001F697\U0001F697", "\U0001F697\U0001F697\U0001F697\U0001F697",
         "\U0001F697\U0001F697\U0001F697\u2026"},
        {"empty", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::firstChars(c.in, 4), c.kept);
        EXPECT_EQ(eng::shortenedName(c.in, 4), c.shown);
    }
    EXPECT_EQ(eng::desktopAccountName(std::string(1 << 20, 'n').c_str()), std::string(eng::kMaxPlayerNameChars, 'n'));
}

TEST_F(GamesScreensTest, AHugeNameIsKeptAndListedWithinItsBound) {
    std::string huge;
    while (huge.size() < (1u << 20)) huge += "\u00e9";  // a megabyte of two-byte letters
    auto g = signedIn(huge);
    ASSERT_TRUE(g->isAuthenticated());
    EXPECT_EQ(chars(g->playerName()), eng::kMaxPlayerNameChars);
    // Two bytes for each character: the cut split no letter and added no ellipsis, which would
    // take three bytes.
    EXPECT_EQ(g->playerName().size(), 2 * eng::kMaxPlayerNameChars);
    g->reportScore(10, kBoard, {});

    // A row written by another make of the file, with a name of a megabyte: read cut, drawn shortened.
    sqlite3* db = nullptr;
    // Writing straight to the table goes round the cut made at sign-in, so the long name really is
    // in the file.
    ASSERT_EQ(sqlite3_open(store_->filePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO games_scores(leaderboard, player, score, reached) VALUES (?1, ?2, 99, 0)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kBoard, -1, SQLITE_STATIC);
    const std::string forged(1 << 20, 'x');
    // SQLITE_STATIC makes SQLite use the bytes in place, so forged has to live until the statement
    // has run.
    sqlite3_bind_text(st, 2, forged.data(), static_cast<int>(forged.size()), SQLITE_STATIC);
    // Covers the unchecked calls above too: a failed prepare leaves st null, and stepping null
    // does not return SQLITE_DONE.
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);

    ASSERT_TRUE(g->showLeaderboard(kBoard));
    const auto& rows = g->shownRows();
    ASSERT_EQ(rows.size(), 2u);
    // One character over the bound is read, enough for shortenedName to see that the name is too
    // long and end it with an ellipsis without loading the megabyte.
    EXPECT_EQ(rows[0].player.size(), eng::kMaxPlayerNameChars + 1);
    EXPECT_FALSE(rows[0].you);
    EXPECT_EQ(chars(eng::shortenedName(rows[0].player)), eng::kMaxPlayerNameChars);
    EXPECT_TRUE(rows[1].you);
    // A name of exactly the bound passes through unshortened.
    EXPECT_EQ(eng::shortenedName(rows[1].player), g->playerName());
    // The score of 10 stands behind the 99 inserted above.
    EXPECT_EQ(g->shownOwnEntry().rank, 2);
}

TEST_F(GamesScreensTest, TheListsAreReadOnOpeningAndOnThisClientsChangesOnly) {
    auto ada = signedIn("Ada");
    auto bob = signedIn("Bob");  // another writer of the same file
    ada->reportScore(10, kBoard, {});
    ASSERT_TRUE(ada->showLeaderboard(kBoard));
    ASSERT_EQ(ada->shownRows().size(), 1u);

    bob->reportScore(20, kBoard, {});
    // The file now holds two scores, yet three frames must leave the list at the one row read on
    // opening.
    for (int frame = 0; frame < 3; ++frame) ada->beginFrame();
    EXPECT_EQ(ada->shownRows().size(), 1u) << "the board was queried again without a change of this client";

    ada->reportScore(30, kBoard, {});  // a change of this client: read again, with Bob's score
    ASSERT_EQ(ada->shownRows().size(), 2u);
    EXPECT_EQ(ada->shownRows()[0].player, "Ada");
    EXPECT_EQ(ada->shownOwnEntry().rank, 1);
    // The best score stays 30, so the report of 5 must not replace it in the own entry.
    ada->reportScore(5, kBoard, {});  // lower: nothing changed
    EXPECT_EQ(ada->shownOwnEntry().score, 30);

    ASSERT_TRUE(ada->showAchievements());
    // Opening the achievements takes the place of the board, whose rows are emptied.
    EXPECT_TRUE(ada->shownRows().empty());
    ASSERT_EQ(ada->shownAchievements().size(), 1u);
    EXPECT_FALSE(ada->shownAchievements()[0].unlocked);
    ada->reportProgress(kOnce, 100.0, {});
    // The report refreshes the open list; the screen is not opened again.
    EXPECT_TRUE(ada->shownAchievements()[0].unlocked);
    ada->closeScreen();
    EXPECT_TRUE(ada->shownAchievements().empty());
}

}  // namespace
