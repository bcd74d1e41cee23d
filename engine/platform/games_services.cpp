/*
 * Turns the game's sign-in, progress and score calls into database writes, and holds the answers
 * back as closures that beginFrame runs one frame step later. Reports share one path: the hook
 * sees the raw values, the sign-in state and the catalogue decide whether they count, the record
 * is written, an open screen is queried again, and the completion is queued. Sign-in gates nearly
 * everything, and it takes effect inside its own queued completion rather than in authenticate.
 * The name helpers count UTF-8 characters, not bytes.
 */
#include "engine/platform/games_services.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/platform/games_database.h"

namespace eng {

namespace {
// UTF-8 bytes after the first of a character have the form 10xxxxxx. In "é" (C3 A9), C3 masks to
// C0 and counts as a character, while A9 masks to 80 and is skipped.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
std::size_t charCount(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !continuationByte(c); }));
}
}  // namespace

// The cut falls at the lead byte of the first character too many, so no character is split. "Zoë!"
// with maxChars 3 has lead bytes at 0, 1, 2 and 4; the count is already 3 at index 4, so the first
// four bytes are returned.
std::string firstChars(std::string_view name, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (!continuationByte(name[i]) && chars++ == maxChars) return std::string(name.substr(0, i));
    return std::string(name);
}

std::string shortenedName(std::string_view name, std::size_t maxChars) {
    if (maxChars == 0) return "";
    if (charCount(name) <= maxChars) return std::string(name);
    // The ellipsis takes one of the maxChars places: a 33-character name with a limit of 32
    // becomes 31 characters and the ellipsis.
    return firstChars(name, maxChars - 1) + "\u2026";
}

std::string desktopAccountName(const char* user) {
    std::string name = user ? user : "";
    // all_of is true for an empty range, so a null or empty user also counts as blank.
    const bool blank = std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; });
    return blank ? std::string("Player") : firstChars(name, kMaxPlayerNameChars);
}

// def_ is declared before db_ and so is initialised first; db_ reads the path from def_ because
// def has already been moved from.
GamesServices::GamesServices(Engine& engine, GamesServicesDef def)
    : engine_(engine), def_(std::move(def)), db_(std::make_unique<GamesDatabase>(def_.storeFile, engine.log())) {
    def_.accountName = firstChars(def_.accountName, kMaxPlayerNameChars);
}

// Leaves player_ alone, so someone already signed in keeps the current name.
void GamesServices::setAccountName(std::string name) { def_.accountName = firstChars(name, kMaxPlayerNameChars); }

// Defined here, where GamesDatabase is a complete type, as the unique_ptr needs to delete it.
GamesServices::~GamesServices() = default;

bool GamesServices::persistent() const { return db_->persistent(); }

void GamesServices::complete(GamesDone done, bool success) {
    // The result is fixed now and only its delivery waits. An empty handler queues nothing.
    if (done) pending_.push_back([done = std::move(done), success] { done(success); });
}

void GamesServices::initialize(const GamesClientConfig& config) {
    config_ = config;
    initialized_ = true;
}

void GamesServices::activate() {
    if (!initialized_) {
        engine_.log().error("games services: activated before being initialised; the client stays inactive");
        return;
    }
    active_ = true;
}

void GamesServices::authenticate(GamesDone done) {
    // The profile is written at once, but signedIn_ changes only at delivery: a first sign-in
    // followed by a report in the same frame sees that report refused.
    const bool ok = !def_.accountName.empty() && db_->touchPlayer(def_.accountName);
    // The player is signed in, and greeted, when the completion arrives: the handler may still move
    // the pop-ups before the first one is drawn.
    pending_.push_back([this, done = std::move(done), ok] {
        if (ok) {
            signedIn_ = true;
            player_ = def_.accountName;
            if (config_.popups)
                popups_.push_back({GamesPopup::Kind::SignedIn, "Welcome, " + player_, "Signed in to games services", def_.popupSeconds});
        }
        if (done) done(ok);
    });
}

void GamesServices::signOut() {
    signedIn_ = false;
    player_.clear();
    closeScreen();
}

bool GamesServices::showLeaderboard(std::string_view leaderboardId) {
    if (!signedIn_ || !def_.catalogue.leaderboard(leaderboardId)) return false;
    screen_ = GamesScreen::Leaderboard;
    shownLeaderboard_ = std::string(leaderboardId);
    // Must follow the two assignments above, which tell it what to query.
    refreshShown();
    return true;
}

bool GamesServices::showAchievements() {
    if (!signedIn_) return false;
    screen_ = GamesScreen::Achievements;
    shownLeaderboard_.clear();
    refreshShown();
    return true;
}

void GamesServices::closeScreen() {
    screen_ = GamesScreen::None;
    shownLeaderboard_.clear();
    refreshShown();
}

void GamesServices::refreshShown() {
    // All three lists are emptied first, so switching screens leaves nothing of the previous one,
    // and with no screen open this is the whole job.
    shownRows_.clear();
    shownOwn_ = {};
    shownAchievements_.clear();
    if (screen_ == GamesScreen::Leaderboard) {
        shownRows_ = leaderboard(shownLeaderboard_, kLeaderboardScreenRows);
        shownOwn_ = ownEntry(shownLeaderboard_);
    } else if (screen_ == GamesScreen::Achievements) {
        shownAchievements_ = achievements();
    }
}

const LeaderboardDef* GamesServices::shownLeaderboard() const {
    return screen_ == GamesScreen::Leaderboard ? def_.catalogue.leaderboard(shownLeaderboard_) : nullptr;
}

void GamesServices::unlocked(const AchievementDef& def) {
    if (config_.popups) popups_.push_back({GamesPopup::Kind::Unlocked, "Achievement unlocked", def.name, def_.popupSeconds});
}

void GamesServices::reportProgress(std::string_view achievementId, double percent, GamesDone done) {
    if (reportHook_) reportHook_({GamesReport::Kind::Progress, std::string(achievementId), percent, 0, 0});
    const AchievementDef* def = def_.catalogue.achievement(achievementId);
    // NaN has to stop here: clamp would pass it through, and converting it to an integer is
    // undefined.
    if (!signedIn_ || !def || std::isnan(percent)) return complete(std::move(done), false);
    GamesDatabase::Progress p = db_->progress(player_, def->id);
    // An earlier unlock counts as success, with no second write or pop-up.
    if (p.unlocked) return complete(std::move(done), true);
    bool ok = true;
    if (def->incremental()) {
        // Rounded down, so only a full 100 completes the last step.
        const double share = std::clamp(percent, 0.0, 100.0) / 100.0;
        // With 8 steps in total, 49.9 percent gives 3.992 and so 3 steps; 50 gives 4.
        const auto steps = static_cast<std::int64_t>(std::floor(share * def->totalSteps));
        // A report at or below the stored steps writes nothing and still completes with true.
        if (steps > p.steps) {
            p.steps = steps;
            p.unlocked = steps >= def->totalSteps;
            ok = db_->setProgress(player_, def->id, p);
        }
    } else if (percent >= 100.0) {
        p.unlocked = true;
        ok = db_->setProgress(player_, def->id, p);
    }
    // Earlier unlocks returned above, so this one is new; it is announced only once it is stored.
    if (ok && p.unlocked) unlocked(*def);
    if (screen_ == GamesScreen::Achievements) refreshShown();
    complete(std::move(done), ok);
}

void GamesServices::incrementAchievement(std::string_view achievementId, int steps, GamesDone done) {
    if (reportHook_) reportHook_({GamesReport::Kind::Increment, std::string(achievementId), 0.0, steps, 0});
    const AchievementDef* def = def_.catalogue.achievement(achievementId);
    if (!signedIn_ || !def || !def->incremental() || steps <= 0) return complete(std::move(done), false);
    GamesDatabase::Progress p = db_->progress(player_, def->id);
    if (p.unlocked) return complete(std::move(done), true);
    // Added in 64 bits, then capped: 9 of 10 steps plus 5 gives 14, stored as 10, which unlocks.
    p.steps = std::min<std::int64_t>(p.steps + steps, def->totalSteps);
    p.unlocked = p.steps >= def->totalSteps;
    const bool ok = db_->setProgress(player_, def->id, p);
    if (ok && p.unlocked) unlocked(*def);
    if (screen_ == GamesScreen::Achievements) refreshShown();
    complete(std::move(done), ok);
}

void GamesServices::reportScore(std::int64_t score, std::string_view leaderboardId, GamesDone done) {
    if (reportHook_) reportHook_({GamesReport::Kind::Score, std::string(leaderboardId), 0.0, 0, score});
    if (!signedIn_ || !def_.catalogue.leaderboard(leaderboardId)) return complete(std::move(done), false);
    bool improved = false;
    const bool ok = db_->submitScore(leaderboardId, player_, score, &improved);
    // Other boards and scores that changed nothing leave the listed rows valid, so the queries are
    // skipped.
    if (improved && screen_ == GamesScreen::Leaderboard && leaderboardId == shownLeaderboard_) refreshShown();
    complete(std::move(done), ok);
}

void GamesServices::setPopupGravity(int gravity) {
    if (gravity == kGravityTop || gravity == kGravityBottom) gravity_ = gravity;
}

std::vector<AchievementView> GamesServices::achievements() const {
    std::vector<AchievementView> out;
    for (const AchievementDef& d : def_.catalogue.achievements) {
        AchievementView v{&d, 0, false, 0.0};
        if (signedIn_) {
            const GamesDatabase::Progress p = db_->progress(player_, d.id);
            v.steps = p.steps;
            v.unlocked = p.unlocked;
            // The unlocked test comes first because an achievement unlocked in one go may hold 0
            // steps. An incremental one at 3 of 8 steps shows 37.5.
            v.percent = p.unlocked ? 100.0 : d.incremental() ? 100.0 * static_cast<double>(p.steps) / d.totalSteps : 0.0;
        }
        out.push_back(v);
    }
    return out;
}

std::vector<LeaderboardEntry> GamesServices::leaderboard(std::string_view leaderboardId, int maxRows) const {
    std::vector<LeaderboardEntry> out;
    int rank = 0;
    for (ScoreRow& r : db_->topScores(leaderboardId, maxRows, kMaxPlayerNameChars)) {
        // Compared before the next line moves the name out of the row.
        const bool you = signedIn_ && r.player == player_;
        // Rank is the position in the list, so equal scores still get consecutive places.
        out.push_back({++rank, std::move(r.player), r.score, you});
    }
    return out;
}

LeaderboardEntry GamesServices::ownEntry(std::string_view leaderboardId) const {
    LeaderboardEntry e{0, player_, 0, true};
    if (!signedIn_) return e;
    if (auto s = db_->score(leaderboardId, player_)) {
        e.score = *s;
        // Asked of the database rather than found in the listed rows, since the player may stand
        // below them.
        e.rank = db_->rankOf(leaderboardId, player_);
    }
    return e;
}

void GamesServices::beginFrame() {
    // What a completion asks for waits for the next frame, like every completion.
    auto due = std::move(pending_);
    // A moved-from vector has no guaranteed contents; clearing it gives handlers an empty queue to
    // add to while due is being walked.
    pending_.clear();
    for (auto& f : due) {
        // Each handler has its own try, so one that throws a standard exception does not keep the
        // rest from running.
        try {
            f();
        } catch (const std::exception& e) {
            engine_.log().error(std::string("games services: a completion handler failed: ") + e.what());
        }
    }
    if (!popups_.empty()) {
        // Only the front pop-up ages, in unscaled time, so two queued 3-second pop-ups show for
        // about 3 seconds each, in turn.
        popups_.front().secondsLeft -= engine_.time().unscaledDeltaTime;
        if (popups_.front().secondsLeft <= 0.0f) popups_.erase(popups_.begin());
    }
}

}  // namespace eng
