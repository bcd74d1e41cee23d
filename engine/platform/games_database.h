// The games services' records: player profiles, achievement progress and leaderboard scores, in
// their own tables of the saved store's SQLite file (see prefs_file.h: the store leaves tables named
// games_* alone). Owned by the GamesServices client; main thread only. Every statement is
// parameterised; each write is committed before the call returns.
//
// Failure paths, none of them throws: a file that cannot be opened or given the tables is one error
// line, and the records are kept in memory for the run; a failed write is one error line and the
// call returns false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace eng {

class Log;

struct ScoreRow {
    std::string player;
    std::int64_t score = 0;
};

class GamesDatabase {
public:
    // The store's file at `filePath`; empty: an in-memory database (the store keeps no file either).
    GamesDatabase(const std::string& filePath, Log& log);
    ~GamesDatabase();
    GamesDatabase(const GamesDatabase&) = delete;
    GamesDatabase& operator=(const GamesDatabase&) = delete;

    bool persistent() const { return persistent_; }  // the records reach a file

    // Creates the profile of `player` or marks its new sign-in; false when it could not be written.
    bool touchPlayer(std::string_view player);
    bool hasPlayer(std::string_view player) const;

    // Steps reached of achievement `id` by `player` (0 when never reported), and whether it is unlocked.
    struct Progress {
        std::int64_t steps = 0;
        bool unlocked = false;
    };
    Progress progress(std::string_view player, std::string_view id) const;
    bool setProgress(std::string_view player, std::string_view id, Progress p);

    // The player's score on `leaderboard` (none before a report), and a report that keeps the higher.
    std::optional<std::int64_t> score(std::string_view leaderboard, std::string_view player) const;
    // True when written (a higher score, or the first); a lower or equal score leaves the row as it was.
    bool submitScore(std::string_view leaderboard, std::string_view player, std::int64_t score, bool* improved = nullptr);
    // Highest first; equal scores in the order they were reached. Names longer than `maxNameChars`
    // characters come cut to `maxNameChars` + 1, so a caller can tell them apart from kept ones.
    std::vector<ScoreRow> topScores(std::string_view leaderboard, int maxRows, std::size_t maxNameChars) const;
    // 1-based place of `player`, 0 without a score.
    int rankOf(std::string_view leaderboard, std::string_view player) const;

private:
    bool exec(const char* sql);
    void fail(const char* what);

    Log& log_;
    sqlite3* db_ = nullptr;
    bool persistent_ = false;
};

}  // namespace eng
