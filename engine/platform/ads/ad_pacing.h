// The pacing of the house ad networks, as real networks and store guidelines pace full-screen ads
// the player did not ask for (an interstitial, an unrewarded video): none in a new player's first
// minutes of play (the grace period), then at most one per interval, across both house networks.
// Rewarded videos are never paced and do not count. Play is the real time the game has run,
// summed over every launch: the count and the time of the last paced ad are kept in a small file
// of the data folder, so a relaunch neither starts the grace period again nor forgets the interval.
// Owned by the HouseAdStage that both house networks share; asked when an ad would load or show.
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace eng {

class Log;

struct AdPacingDef {
    float graceSeconds = 0.0f;  // seconds of play before the first paced ad may show; 0 for none
    float interval = 0.0f;      // seconds of play from one paced ad to the next; 0 for no cap
};

// What the pacing keeps across launches.
struct AdPacingRecord {
    double playSeconds = 0.0;            // seconds of play so far, every launch together
    std::optional<double> lastShownAt;   // playSeconds when the last paced ad went on the screen
};

// Why a paced ad may not show now.
enum class PacingHold { None, Grace, Interval };

struct PacingVerdict {
    PacingHold hold = PacingHold::None;
    double secondsLeft = 0.0;  // seconds of play until one may show; 0 when it may now
};

// The rule: within the grace period nothing shows; after it, one once the interval since the last
// has passed (or when none has shown yet). Negative or non-finite settings count as 0.
PacingVerdict pacingVerdict(const AdPacingDef& def, const AdPacingRecord& record);

// The kept record read from `text`: the record, or nothing when it is not a JSON object of finite
// numbers of 0 or more ("playSeconds", and "lastShownAt" no later than it).
std::optional<AdPacingRecord> parsePacingRecord(const std::string& text);
std::string pacingRecordText(const AdPacingRecord& record);

inline constexpr const char* kAdPacingFileName = "ad_pacing.json";  // in the data folder

class AdPacing {
public:
    // Seconds of real time, never going back: the play of this launch is what it has moved on.
    using Clock = std::function<double()>;

    // Nothing kept: every launch is a new player (tests, a store kept in memory).
    AdPacing(AdPacingDef def, Clock clock);
    // Reads the record kept at `keptFile` (none yet: a new player); one that cannot be read is a
    // warning line in `log`, and the pacing starts from a new player's record.
    AdPacing(AdPacingDef def, Clock clock, std::string keptFile, Log& log);

    // Whether a paced ad may go on the screen now.
    bool allows() const { return verdict().hold == PacingHold::None; }
    PacingVerdict verdict() const { return pacingVerdict(def_, now()); }
    void recordShown();           // a paced ad went on the screen now; kept at once
    double playSeconds() const { return now().playSeconds; }
    const AdPacingDef& def() const { return def_; }

    // Once a frame: keeps the play time every kKeepEvery seconds of play, so a crash loses little.
    void tick();
    // Writes the record now (at the end of a run). A write that fails is one warning line.
    void keep();

    static constexpr double kKeepEvery = 10.0;  // seconds of play

private:
    AdPacingRecord now() const;

    AdPacingDef def_;
    Clock clock_;
    std::string keptFile_;
    Log* log_ = nullptr;
    AdPacingRecord kept_;     // as read at the start of this launch, with the paced ads since
    double started_ = 0.0;    // the clock when this launch began
    double keptAt_ = 0.0;     // playSeconds last written
    bool warned_ = false;     // a failed write is said once
};

}  // namespace eng
