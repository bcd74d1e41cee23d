/*
 * Counts seconds of play and judges from them whether a paced ad may show, carrying the count over
 * launches as JSON. The constructor reads the kept record, now() adds what the clock has moved
 * since, and pacingVerdict() judges that sum afresh each time it is asked. The record is written
 * back when an ad shows, at intervals from tick(), and when keep() is called.
 */
#include "engine/platform/ads/ad_pacing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/platform/ads/house_ad_stage.h"
#include "engine/platform/bounded_file.h"

namespace eng {

namespace {
// An infinite interval would never run out, so it becomes 0 and lifts the hold instead.
double setting(float seconds) { return std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0; }
}  // namespace

// Grace is judged first. With a grace of 300 and an interval of 180, play of 120 gives Grace with
// 180 left; play of 500 after an ad at 400 gives Interval with 80 left.
PacingVerdict pacingVerdict(const AdPacingDef& def, const AdPacingRecord& record) {
    const double grace = setting(def.graceSeconds), interval = setting(def.interval);
    const double play = record.playSeconds;
    if (!timeReached(play, grace)) return {PacingHold::Grace, grace - play};
    if (interval > 0.0 && record.lastShownAt) {
        const double since = play - *record.lastShownAt;
        if (!timeReached(since, interval)) return {PacingHold::Interval, interval - since};
    }
    return {};
}

std::optional<AdPacingRecord> parsePacingRecord(const std::string& text) {
    nlohmann::json doc;
    try {
        doc = parseJsonText(text);
    } catch (const DataError&) {
        return std::nullopt;
    }
    if (!doc.is_object()) return std::nullopt;
    const auto seconds = [&](const char* key) -> std::optional<double> {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_number()) return std::nullopt;
        const double v = it->get<double>();
        if (!std::isfinite(v) || v < 0.0) return std::nullopt;
        return v;
    };
    for (const auto& item : doc.items())
        if (item.key() != "playSeconds" && item.key() != "lastShownAt") return std::nullopt;
    AdPacingRecord r;
    const auto play = seconds("playSeconds");
    if (!play) return std::nullopt;
    r.playSeconds = *play;
    if (doc.contains("lastShownAt")) {
        r.lastShownAt = seconds("lastShownAt");
        // A last ad later than the play count would make the time since it negative and hold ads
        // for longer than one interval.
        if (!r.lastShownAt || *r.lastShownAt > r.playSeconds) return std::nullopt;
    }
    return r;
}

std::string pacingRecordText(const AdPacingRecord& record) {
    nlohmann::json doc{{"playSeconds", record.playSeconds}};
    if (record.lastShownAt) doc["lastShownAt"] = *record.lastShownAt;
    return doc.dump(2) + "\n";
}

AdPacing::AdPacing(AdPacingDef def, Clock clock) : def_(def), clock_(std::move(clock)) {
    if (clock_) started_ = clock_();
}

AdPacing::AdPacing(AdPacingDef def, Clock clock, std::string keptFile, Log& log)
    : AdPacing(def, std::move(clock)) {
    keptFile_ = std::move(keptFile);
    log_ = &log;
    std::error_code ec;
    if (keptFile_.empty() || !std::filesystem::exists(keptFile_, ec)) return;  // a new player
    std::ifstream in(keptFile_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto record = in ? parsePacingRecord(text.str()) : std::nullopt;
    if (!record) {
        log.warning("ads: kept ad pacing '" + keptFile_ + "' ignored (not a pacing record); pacing as for a new player");
        return;
    }
    kept_ = *record;
    // Starting from the kept count, not 0, puts the first periodic write kKeepEvery seconds into
    // this launch.
    keptAt_ = kept_.playSeconds;
}

AdPacingRecord AdPacing::now() const {
    AdPacingRecord r = kept_;
    // kept_.playSeconds stays as it was at launch; moving it on would count this launch's play
    // twice.
    if (clock_) r.playSeconds += std::max(0.0, clock_() - started_);
    return r;
}

void AdPacing::recordShown() {
    const double play = playSeconds();
    kept_.lastShownAt = play;
    keep();
}

void AdPacing::tick() {
    if (!keptFile_.empty() && playSeconds() - keptAt_ >= kKeepEvery) keep();
}

void AdPacing::keep() {
    if (keptFile_.empty()) return;
    const AdPacingRecord record = now();
    // Set before the write, so that after a failure tick() waits another kKeepEvery seconds and
    // does not retry each frame.
    keptAt_ = record.playSeconds;
    if (writeFileAtomically(keptFile_, pacingRecordText(record))) return;
    if (!warned_ && log_)
        log_->warning("ads: the ad pacing cannot be kept in '" + keptFile_ + "'; the next launch paces as for a new player");
    warned_ = true;
}

}  // namespace eng
