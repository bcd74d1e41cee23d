// The games services client: sign-in of a local player profile, achievements, leaderboards, the
// screens that show them over the game and the pop-ups that greet the player and announce unlocks.
// Owned by the engine context; main thread only. Provided to the engine, it is a frame service:
// every completion handler is run by beginFrame, never inside the call that asked for it, as the
// other outside-service clients of the platform deliver theirs. The UI draws screen() and popup()
// and passes the player's close action here (see engine/app/games_view.h).
//
// Records (profiles, progress, scores) live in GamesDatabase, in the saved store's file. Reports
// made while no player is signed in, for an id the catalogue does not hold, or with a value the
// operation refuses, complete with false and change nothing; none of them throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/platform/games_catalogue.h"

namespace eng {

class Engine;
class GamesDatabase;

using GamesDone = std::function<void(bool success)>;

// A player's name as it is kept and shown: at most this many characters (UTF-8 code points).
inline constexpr std::size_t kMaxPlayerNameChars = 32;
// The rows the leaderboard screen lists.
inline constexpr int kLeaderboardScreenRows = 8;

// Where the pop-ups sit: the platform's gravity values for the top and the bottom of the screen.
inline constexpr int kGravityTop = 48;
inline constexpr int kGravityBottom = 80;

struct GamesServicesDef {
    std::string accountName;     // the player a sign-in signs in, cut to kMaxPlayerNameChars; empty: every sign-in fails
    std::string storeFile;       // the saved store's file; empty: records live in memory for the run
    GamesCatalogue catalogue;
    float popupSeconds = 3.0f;   // seconds of real time each pop-up stays up
};

// The client's options; a default-made one is what the game asks for.
struct GamesClientConfig {
    bool popups = true;  // show the welcome and unlock pop-ups
};

enum class GamesScreen { None, Leaderboard, Achievements };

struct GamesPopup {
    enum class Kind { SignedIn, Unlocked };
    Kind kind = Kind::SignedIn;
    std::string title;        // "Welcome, Ada" / "Achievement unlocked"
    std::string text;         // "Signed in" / the achievement's name
    float secondsLeft = 0.0f; // seconds of real time
};

// One achievement as the achievements screen lists it.
struct AchievementView {
    const AchievementDef* def = nullptr;
    std::int64_t steps = 0;  // of def->totalSteps; 0 for one unlocked in one go
    bool unlocked = false;
    double percent = 0.0;    // 0..100
};

// One report as the client received it, before it is judged.
struct GamesReport {
    enum class Kind { Progress, Increment, Score };
    Kind kind = Kind::Progress;
    std::string id;           // the achievement or the leaderboard
    double percent = 0.0;     // Progress
    int steps = 0;            // Increment
    std::int64_t score = 0;   // Score
};

struct LeaderboardEntry {
    int rank = 0;  // 1-based
    std::string player;
    std::int64_t score = 0;
    bool you = false;  // the signed-in player
};

class GamesServices : public Service {
public:
    GamesServices(Engine& engine, GamesServicesDef def);
    ~GamesServices() override;

    const GamesCatalogue& catalogue() const { return def_.catalogue; }

    // The client's set-up before use: initialize() takes the configuration, activate() makes this
    // client the one the generic reporting calls go to (see active()); activating before initialising
    // is one error line and does nothing.
    void initialize(const GamesClientConfig& config);
    void activate();
    bool active() const { return active_; }

    // Signs the account's player in, creating the profile on its first sign-in; `done` gets whether
    // the player is now signed in. The player counts as signed in, and the welcome pop-up is queued,
    // when the completion is delivered, just before `done` runs.
    void authenticate(GamesDone done);
    bool isAuthenticated() const { return signedIn_; }
    // The account the next sign-in signs in (cut to kMaxPlayerNameChars); empty makes it fail, as a
    // cancelled account choice does.
    void setAccountName(std::string name);
    const std::string& playerName() const { return player_; }  // empty while signed out
    void signOut();

    // Opens a screen over the game; false, with nothing shown, while signed out (and, for a
    // leaderboard, for an id the catalogue does not hold). The game waits for nothing.
    bool showLeaderboard(std::string_view leaderboardId);
    bool showAchievements();
    void closeScreen();
    GamesScreen screen() const { return screen_; }
    const LeaderboardDef* shownLeaderboard() const;  // while the leaderboard screen is up

    // `percent` of the achievement: 100 or more unlocks it; an incremental one reaches at least that
    // share of its steps. Progress never goes back. Refused: NaN, an unknown id.
    void reportProgress(std::string_view achievementId, double percent, GamesDone done);
    // Adds `steps` (> 0) to an incremental achievement, up to its total, which unlocks it.
    void incrementAchievement(std::string_view achievementId, int steps, GamesDone done);
    // The player's score on the leaderboard; the board keeps each player's highest, all 64 bits.
    void reportScore(std::int64_t score, std::string_view leaderboardId, GamesDone done);

    // Pop-up position, kGravityTop (the default) or kGravityBottom; other values keep the current one.
    void setPopupGravity(int gravity);
    int popupGravity() const { return gravity_; }
    // The pop-up on the screen now, if any; they show one after another.
    const GamesPopup* popup() const { return popups_.empty() ? nullptr : &popups_.front(); }

    // Queries of the records: every achievement of the catalogue with the signed-in player's progress
    // (none while signed out), and the top `maxRows` of a leaderboard (a name longer than
    // kMaxPlayerNameChars, from a file of another make, comes cut to one character more, so that it
    // is still told apart and drawn shortened).
    std::vector<AchievementView> achievements() const;
    std::vector<LeaderboardEntry> leaderboard(std::string_view leaderboardId, int maxRows) const;
    // The signed-in player's own place on it (rank 0 without a score).
    LeaderboardEntry ownEntry(std::string_view leaderboardId) const;

    // What the open screen lists, queried when it opens and again when a report of this client
    // changes the records, never per frame: the screens draw from these. Empty while no screen is up.
    const std::vector<LeaderboardEntry>& shownRows() const { return shownRows_; }  // kLeaderboardScreenRows at most
    const LeaderboardEntry& shownOwnEntry() const { return shownOwn_; }
    const std::vector<AchievementView>& shownAchievements() const { return shownAchievements_; }

    bool persistent() const;  // records reach the store's file
    // Sees every report exactly as it arrives (tests check what the game passes).
    void setReportHook(std::function<void(const GamesReport&)> hook) { reportHook_ = std::move(hook); }

    void beginFrame() override;  // phase 1: runs due completions, ages the pop-up on the screen

private:
    void complete(GamesDone done, bool success);
    void unlocked(const AchievementDef& def);
    void refreshShown();  // queries what the open screen lists

    Engine& engine_;
    GamesServicesDef def_;
    std::unique_ptr<GamesDatabase> db_;
    GamesClientConfig config_;
    bool initialized_ = false;
    bool active_ = false;
    bool signedIn_ = false;
    std::string player_;
    GamesScreen screen_ = GamesScreen::None;
    std::string shownLeaderboard_;
    int gravity_ = kGravityTop;
    std::vector<GamesPopup> popups_;
    std::vector<LeaderboardEntry> shownRows_;
    LeaderboardEntry shownOwn_;
    std::vector<AchievementView> shownAchievements_;
    std::vector<std::function<void()>> pending_;
    std::function<void(const GamesReport&)> reportHook_;
};

// The name a desktop sign-in uses: the OS user name (`user`, from $USER), or "Player" when unset or blank.
std::string desktopAccountName(const char* user);

// The first `maxChars` characters of `name`, cut between whole UTF-8 code points.
std::string firstChars(std::string_view name, std::size_t maxChars);
// `name` as a screen draws it: whole when it has at most `maxChars` characters, else its first
// `maxChars` - 1 followed by "…".
std::string shortenedName(std::string_view name, std::size_t maxChars = kMaxPlayerNameChars);

}  // namespace eng
