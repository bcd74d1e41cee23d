// What the games services account of the game holds: its leaderboards and achievements with their
// ids, names and step counts, read from a data file once when the client is made. Plain values and
// one loader; no owner.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log;

inline constexpr std::string_view kGamesCatalogueFile = "games/games_services.json";  // under the assets folder

struct LeaderboardDef {
    std::string id;    // 18 letters and digits, as the services console issues them
    std::string name;  // the title of its screen
};

struct AchievementDef {
    std::string id;
    std::string name;
    std::string description;
    int totalSteps = 0;  // steps to unlock an incremental achievement; 0 for one unlocked in one go
    bool incremental() const { return totalSteps > 0; }
};

struct GamesCatalogue {
    std::vector<LeaderboardDef> leaderboards;
    std::vector<AchievementDef> achievements;  // in the order the achievements screen lists them

    const LeaderboardDef* leaderboard(std::string_view id) const;
    const AchievementDef* achievement(std::string_view id) const;
};

// Whether `id` has the form of a console id: 18 ASCII letters and digits.
bool isGamesId(std::string_view id);

// The catalogue at `path`: {"leaderboards": [{"id", "name"}], "achievements": [{"id", "name",
// "description", "totalSteps"}]}. An unreadable file is one error line and an empty catalogue; an
// entry with a malformed or repeated id, or negative steps, is one error line and left out.
GamesCatalogue loadGamesCatalogue(const std::string& path, Log& log);
// The same from the file's `text`; `path` names it in the error lines.
GamesCatalogue parseGamesCatalogue(std::string_view text, const std::string& path, Log& log);

}  // namespace eng
