/*
 * Reads the leaderboards and achievements from JSON text into plain lists and looks them up by id.
 * loadGamesCatalogue() only fetches the file's bytes; parseGamesCatalogue() does the checking,
 * logs what it rejects and returns whatever was good, so callers get a catalogue, perhaps empty,
 * rather than an exception for bad JSON.
 */
#include "engine/platform/games_catalogue.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include "engine/core/json_file.h"
#include "engine/core/log.h"

namespace eng {

// The result points into the vector, so it holds only while the catalogue lives and its list is
// not changed; null means an unknown id.
const LeaderboardDef* GamesCatalogue::leaderboard(std::string_view id) const {
    auto it = std::find_if(leaderboards.begin(), leaderboards.end(), [&](const LeaderboardDef& d) { return d.id == id; });
    return it != leaderboards.end() ? &*it : nullptr;
}

const AchievementDef* GamesCatalogue::achievement(std::string_view id) const {
    auto it = std::find_if(achievements.begin(), achievements.end(), [&](const AchievementDef& d) { return d.id == id; });
    return it != achievements.end() ? &*it : nullptr;
}

bool isGamesId(std::string_view id) {
    // std::isalnum is undefined for negative values, which a plain char can have, hence the cast.
    return id.size() == 18 && std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

GamesCatalogue loadGamesCatalogue(const std::string& path, Log& log) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.error("games services: " + path + ": cannot be read; no leaderboards or achievements");
        return {};
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseGamesCatalogue(text, path, log);
}

GamesCatalogue parseGamesCatalogue(std::string_view text, const std::string& path, Log& log) {
    GamesCatalogue out;
    json doc;
    try {
        doc = parseJsonText(text);
    } catch (const DataError& e) {
        log.error("games services: " + dataErrorLine(path, e) + "; no leaderboards or achievements");
        return out;
    }
    if (!doc.is_object()) {
        log.error("games services: " + path + ": not a JSON object; no leaderboards or achievements");
        return out;
    }
    // One set serves both lists, so an achievement that repeats a leaderboard's id is left out
    // too.
    std::unordered_set<std::string> seen;
    // Returns the entry's id, or an empty string once the entry has been refused and logged; the
    // loops below skip on empty.
    auto idOf = [&](const json& entry, const char* list) -> std::string {
        // value() throws on anything but an object, so a stray number or string in the list is
        // given an empty id and fails the check as one bad entry.
        const std::string id = entry.is_object() ? entry.value("id", std::string()) : std::string();
        if (!isGamesId(id) || !seen.insert(id).second) {
            log.error("games services: " + path + ": an entry of " + list + " has a malformed or repeated id \"" + id + "\"; left out");
            return {};
        }
        return id;
    };
    // A field of the wrong type, such as a text for "totalSteps", makes value() throw and ends the
    // reading: entries already stored stay, later ones are not reached.
    try {
        for (const json& e : doc.value("leaderboards", json::array())) {
            std::string id = idOf(e, "leaderboards");
            if (!id.empty()) out.leaderboards.push_back({std::move(id), e.value("name", std::string("Leaderboard"))});
        }
        for (const json& e : doc.value("achievements", json::array())) {
            std::string id = idOf(e, "achievements");
            if (id.empty()) continue;
            AchievementDef d{std::move(id), e.value("name", std::string()), e.value("description", std::string()), e.value("totalSteps", 0)};
            // The id is already in `seen` by now, so a later entry with the same id is refused as
            // repeated even though this one is dropped.
            if (d.totalSteps < 0) {
                log.error("games services: " + path + ": achievement " + d.id + " has negative steps; left out");
                continue;
            }
            out.achievements.push_back(std::move(d));
        }
    } catch (const json::exception& e) {
        log.error("games services: " + path + ": " + e.what() + "; the entries read so far are kept");
    }
    return out;
}

}  // namespace eng
