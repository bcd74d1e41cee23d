/*
 * Keeps players, achievement progress and leaderboard scores in SQLite tables. The constructor
 * picks the database once: the given file, else one in memory, else none, and the other methods
 * work on that one handle. Queries and writes prepare, bind and step a Statement of their own;
 * with no database the preparation yields nothing, so writes log and return false while reads give
 * an empty answer. Each write is a single upsert, so it takes effect whole or not at all.
 */
#include "engine/platform/games_database.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/log.h"

namespace eng {

namespace {

// Run at every opening, so each statement must tolerate what is already there. An existing table
// is left as it is, even if its columns differ from these.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS games_players("
    "  name TEXT PRIMARY KEY NOT NULL,"
    "  signed_in_at INTEGER NOT NULL"
    ") STRICT, WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS games_achievements("
    "  player TEXT NOT NULL,"
    "  id TEXT NOT NULL,"
    "  steps INTEGER NOT NULL,"
    "  unlocked INTEGER NOT NULL,"
    "  PRIMARY KEY (player, id)"
    ") STRICT, WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS games_scores("
    "  leaderboard TEXT NOT NULL,"
    "  player TEXT NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  reached INTEGER NOT NULL,"
    "  PRIMARY KEY (leaderboard, player)"
    ") STRICT, WITHOUT ROWID;"
    // The board's order: its top rows and a player's place are read without sorting the board.
    "CREATE INDEX IF NOT EXISTS games_scores_order ON games_scores(leaderboard, score DESC, reached);";

// One prepared statement, finalised on every path out.
class Statement {
public:
    // A failed preparation or a null db leaves st_ null. Binding to null only returns an error and
    // step then gives SQLITE_MISUSE, so a write chain needs no check of its own; readers test the
    // statement first.
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &st_, nullptr);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return st_ != nullptr; }

    // Parameters count from 1, columns from 0. SQLITE_TRANSIENT has SQLite copy the text, so the
    // view need not last until step.
    Statement& text(int i, std::string_view v) {
        sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& int64(int i, std::int64_t v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    int step() { return st_ ? sqlite3_step(st_) : SQLITE_MISUSE; }
    std::int64_t column(int i) const { return sqlite3_column_int64(st_, i); }
    // The text is fetched before its byte count, since fetching may convert the value and change
    // its length. A NULL column gives an empty string.
    std::string columnText(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, i))) : std::string();
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

GamesDatabase::GamesDatabase(const std::string& filePath, Log& log) : log_(log) {
    if (!filePath.empty()) {
        // Without the CREATE flag a file that does not exist is not made; the code below then
        // falls back to memory. An empty path goes there directly, with no error line.
        if (sqlite3_open_v2(filePath.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            // The store may hold the file's write lock for a moment; wait as it does.
            sqlite3_busy_timeout(db_, 250);
            if (exec(kSchema)) {
                persistent_ = true;
                return;
            }
        }
        // The message is read before the close: SQLite usually hands out a handle even when
        // opening fails, and that handle holds the error text.
        log_.error("games services: " + filePath + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot be opened") +
                   "; profiles, achievements and scores are kept for this run only");
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK || !exec(kSchema)) {
        log_.error("games services: no in-memory database either; nothing is recorded");
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

GamesDatabase::~GamesDatabase() { sqlite3_close_v2(db_); }

bool GamesDatabase::exec(const char* sql) { return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void GamesDatabase::fail(const char* what) {
    log_.error(std::string("games services: ") + what + " was not written: " + (db_ ? sqlite3_errmsg(db_) : "no database"));
}

bool GamesDatabase::touchPlayer(std::string_view player) {
    Statement st(db_, "INSERT INTO games_players(name, signed_in_at) VALUES (?1, ?2) "
                      "ON CONFLICT(name) DO UPDATE SET signed_in_at = excluded.signed_in_at");
    if (st.text(1, player).int64(2, nowMs()).step() == SQLITE_DONE) return true;
    fail("the player's profile");
    return false;
}

bool GamesDatabase::hasPlayer(std::string_view player) const {
    Statement st(db_, "SELECT 1 FROM games_players WHERE name = ?1");
    return st && st.text(1, player).step() == SQLITE_ROW;
}

GamesDatabase::Progress GamesDatabase::progress(std::string_view player, std::string_view id) const {
    Statement st(db_, "SELECT steps, unlocked FROM games_achievements WHERE player = ?1 AND id = ?2");
    if (!st || st.text(1, player).text(2, id).step() != SQLITE_ROW) return {};
    return {st.column(0), st.column(1) != 0};
}

// Overwrites both values outright: fewer steps or a cleared `unlocked` replace what was there, so
// a caller that adds steps must start from progress().
bool GamesDatabase::setProgress(std::string_view player, std::string_view id, Progress p) {
    Statement st(db_, "INSERT INTO games_achievements(player, id, steps, unlocked) VALUES (?1, ?2, ?3, ?4) "
                      "ON CONFLICT(player, id) DO UPDATE SET steps = excluded.steps, unlocked = excluded.unlocked");
    if (st.text(1, player).text(2, id).int64(3, p.steps).int64(4, p.unlocked ? 1 : 0).step() == SQLITE_DONE) return true;
    fail("an achievement's progress");
    return false;
}

std::optional<std::int64_t> GamesDatabase::score(std::string_view leaderboard, std::string_view player) const {
    Statement st(db_, "SELECT score FROM games_scores WHERE leaderboard = ?1 AND player = ?2");
    if (!st || st.text(1, leaderboard).text(2, player).step() != SQLITE_ROW) return std::nullopt;
    return st.column(0);
}

// Keeps the player's best: a lower or equal score succeeds but leaves the row untouched, its
// `reached` too. True therefore only means no error; `improved` tells whether the row was added or
// raised.
bool GamesDatabase::submitScore(std::string_view leaderboard, std::string_view player, std::int64_t score, bool* improved) {
    if (improved) *improved = false;
    // `reached` orders equal scores: milliseconds, scaled so that several within one millisecond
    // (from this client or another on the same file) still follow the board's latest entry.
    const std::int64_t reached = nowMs() * 1024;
    // A new entry lands after the board's latest even if the clock stands still or goes back: at
    // 1000 ms `reached` is 1024000, and a second entry in that millisecond gets 1024001.
    Statement st(db_, "INSERT INTO games_scores(leaderboard, player, score, reached) VALUES (?1, ?2, ?3, "
                      "MAX(?4, COALESCE((SELECT MAX(reached) + 1 FROM games_scores WHERE leaderboard = ?1), 0))) "
                      "ON CONFLICT(leaderboard, player) DO UPDATE SET score = excluded.score, reached = excluded.reached "
                      "WHERE excluded.score > games_scores.score");
    if (st.text(1, leaderboard).text(2, player).int64(3, score).int64(4, reached).step() != SQLITE_DONE) {
        fail("a score");
        return false;
    }
    // An update held back by the WHERE changes no row, so the count is 0; a first score counts as
    // 1.
    if (improved) *improved = sqlite3_changes(db_) > 0;
    return true;
}

std::vector<ScoreRow> GamesDatabase::topScores(std::string_view leaderboard, int maxRows, std::size_t maxNameChars) const {
    std::vector<ScoreRow> rows;
    // A name is read no longer than one character past what is kept, however long the row's is.
    Statement st(db_, "SELECT substr(player, 1, ?3), score FROM games_scores WHERE leaderboard = ?1 "
                      "ORDER BY score DESC, reached ASC LIMIT ?2");
    if (!st) return rows;
    // With maxNameChars 10 up to 11 characters come back, so a caller can tell a longer name from
    // one of exactly 10.
    st.text(1, leaderboard).int64(2, maxRows).int64(3, static_cast<std::int64_t>(maxNameChars) + 1);
    while (st.step() == SQLITE_ROW) rows.push_back({st.columnText(0), st.column(1)});
    return rows;
}

// One more than the number of rows ahead, with the tie rule of topScores: 90, 80 and a later 80
// rank 1, 2 and 3. 0 means no entry, or a failed read.
int GamesDatabase::rankOf(std::string_view leaderboard, std::string_view player) const {
    Statement st(db_, "SELECT 1 + (SELECT COUNT(*) FROM games_scores o WHERE o.leaderboard = s.leaderboard AND "
                      "(o.score > s.score OR (o.score = s.score AND o.reached < s.reached))) "
                      "FROM games_scores s WHERE s.leaderboard = ?1 AND s.player = ?2");
    if (!st || st.text(1, leaderboard).text(2, player).step() != SQLITE_ROW) return 0;
    return static_cast<int>(st.column(0));
}

}  // namespace eng
