/*
 * Fetches a JSON object of boolean switches and serves them to getBool() in layers: activated
 * values first, then defaults, then false. A call to fetch() either settles at once through
 * complete() or starts the single request held in inFlight_, whose reply poll() hands to
 * finishFetch(). Accepted values wait in fetched_ until activate() moves them into active_ and
 * writes the kept file, which the constructor reads at the next launch. Callbacks are queued in
 * due_ and run from poll(), so the owner has to keep calling it for results to arrive.
 */
#include "engine/platform/remote_config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/platform/bounded_file.h"
#include "engine/platform/http_fetcher.h"

namespace eng {

namespace {

double systemNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool isWebUrl(std::string_view url) { return url.find("://") != std::string_view::npos; }

}  // namespace

std::string utcText(double epochSeconds) {
    // Years past 9999 would not fit the text; the clients never ask for one (throttling ends within
    // a day), but a moment out of range reads as the last representable one rather than as garbage.
    constexpr double kLast = 253402300799.0;  // 9999-12-31 23:59:59 UTC
    // Infinity and NaN are handled before the cast, because converting them to time_t is
    // undefined. Plus infinity becomes kLast, NaN fails the > 0 test and becomes 0, and -5 is
    // clamped to 0, which prints as 1970-01-01 00:00:00 UTC.
    const double clamped = std::isfinite(epochSeconds) ? std::clamp(epochSeconds, 0.0, kLast) : (epochSeconds > 0 ? kLast : 0.0);
    const auto t = static_cast<std::time_t>(clamped);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return text;
}

namespace {
// A wait that is not finite counts as the longest one, not as none, and a negative one becomes 0.
double clampedThrottle(double seconds) {
    return std::isfinite(seconds) ? std::clamp(seconds, 0.0, RemoteConfig::kMaxThrottleSeconds) : RemoteConfig::kMaxThrottleSeconds;
}
}  // namespace

RemoteConfigSettings loadRemoteConfigSettings(const std::string& path, Log& log) {
    RemoteConfigSettings settings;
    const BoundedRead text = readBoundedFile(path, RemoteConfig::kMaxDocumentBytes);
    if (!text.ok()) {
        log.warning("Remote configuration settings '" + path + "' cannot be read (" + text.problem + "); no fetch will succeed");
        return settings;
    }
    nlohmann::json doc;
    try {
        doc = parseJsonText(text.bytes);
    } catch (const DataError& e) {
        log.warning("Remote configuration settings: " + dataErrorLine(path, e) + "; no fetch will succeed");
        return settings;
    }
    // An absent key is valid and keeps the default. A present one must be a number of at least 0.
    // Values go straight into settings, so an interval may already be stored when the timeout is
    // refused.
    const auto number = [&](const char* key, double& into) {
        if (!doc.contains(key)) return true;
        if (!doc[key].is_number() || doc[key].get<double>() < 0) return false;
        into = doc[key].get<double>();
        return true;
    };
    if (!doc.is_object() || !doc.contains("url") || !doc["url"].is_string() ||
        !number("minimumFetchIntervalSeconds", settings.minimumFetchIntervalSeconds) ||
        !number("timeoutSeconds", settings.timeoutSeconds)) {
        log.warning("Remote configuration settings '" + path +
                    "' are not {\"url\": text, \"minimumFetchIntervalSeconds\": s, \"timeoutSeconds\": s}; no fetch will succeed");
        // Returns fresh defaults, not settings, which may already hold one of the numbers.
        return RemoteConfigSettings{};
    }
    settings.url = doc["url"].get<std::string>();
    // A relative file path is taken from the settings file's folder, not the working directory:
    // "switches.json" named in "config/remote.json" becomes "config/switches.json". An empty url
    // stays empty, so that fetch() can report it.
    if (!settings.url.empty() && !isWebUrl(settings.url) && std::filesystem::path(settings.url).is_relative())
        settings.url = (std::filesystem::path(path).parent_path() / settings.url).string();
    return settings;
}

// All or nothing: one value that is not a boolean refuses the whole document. An empty object is
// accepted and gives an empty map, which differs from nullopt.
std::optional<std::map<std::string, bool>> parseSwitchDocument(std::string_view text, std::string& why) {
    if (text.size() > RemoteConfig::kMaxDocumentBytes) {
        why = "the document is larger than " + std::to_string(RemoteConfig::kMaxDocumentBytes) + " bytes";
        return std::nullopt;
    }
    // The false argument turns off exceptions, so malformed or empty text comes back as a
    // discarded value.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        why = "the document is not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "the document is not a JSON object of switches";
        return std::nullopt;
    }
    std::map<std::string, bool> values;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_boolean()) {
            why = "the switch '" + key + "' is not a boolean";
            return std::nullopt;
        }
        values[key] = value.get<bool>();
    }
    return values;
}

const char* toString(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "Unavailable";
}

const char* toString(FetchStatus status) {
    switch (status) {
        case FetchStatus::None: return "None";
        case FetchStatus::Success: return "Success";
        case FetchStatus::Failure: return "Failure";
        case FetchStatus::Pending: return "Pending";
    }
    return "?";
}

const char* toString(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::None: return "None";
        case FetchFailureReason::Invalid: return "Invalid";
        case FetchFailureReason::Throttled: return "Throttled";
        case FetchFailureReason::Error: return "Error";
    }
    return "?";
}

RemoteConfig::RemoteConfig(Log& log, RemoteConfigSettings settings, std::string keptFile, Clock clock)
    : log_(log), settings_(std::move(settings)), keptFile_(std::move(keptFile)),
      clock_(clock ? std::move(clock) : Clock(systemNow)) {
    readKeptFile();
}

// A fetch still under way is abandoned, not waited for: quitting never waits on a server (the
// request's destructor abandons it, then takes back its worker, which lets go at once).
RemoteConfig::~RemoteConfig() = default;

// The check runs now, but its status is delivered by the next poll(). Without a check set, the
// answer is Available.
void RemoteConfig::checkDependencies(DependencyDone done) {
    const DependencyStatus status = dependencyCheck_ ? dependencyCheck_() : DependencyStatus::Available;
    if (done) due_.push_back([done = std::move(done), status] { done(status); });
}

void RemoteConfig::fetch(double cacheExpirationSeconds, FetchDone done) {
    if (inFlight_) {  // a request is in flight: share its result
        if (done) waitingFetches_.push_back(std::move(done));
        return;
    }
    // Registered before any outcome is decided, because complete() answers whatever is in
    // waitingFetches_ at that moment.
    if (done) waitingFetches_.push_back(std::move(done));
    const double t = now();
    // With a success at 1000 and an expiration of 3600, calls before 4600 succeed without a
    // request. An expiration of 0 skips this shortcut but not the throttling below.
    if (info_.fetchTime > 0 && cacheExpirationSeconds > 0 && t < info_.fetchTime + cacheExpirationSeconds) {
        complete(FetchStatus::Success, FetchFailureReason::None, "");
        return;
    }
    const double minimumInterval = clampedThrottle(settings_.minimumFetchIntervalSeconds);
    // The max keeps a longer wait set by the server. With a request at 1000 and an interval of 60,
    // a call at 1030 is throttled until 1060, or until 1300 if the server asked for that.
    if (lastRequestTime_ >= 0 && t < lastRequestTime_ + minimumInterval)
        info_.throttledEnd = std::max(info_.throttledEnd, lastRequestTime_ + minimumInterval);
    if (t < info_.throttledEnd) {
        complete(FetchStatus::Failure, FetchFailureReason::Throttled,
                 "Remote configuration fetch throttled until " + utcText(info_.throttledEnd));
        return;
    }
    if (settings_.url.empty()) {
        complete(FetchStatus::Failure, FetchFailureReason::Error, "Remote configuration has no URL to fetch from");
        return;
    }
    info_.status = FetchStatus::Pending;
    info_.reason = FetchFailureReason::None;
    info_.detail.clear();
    // Set when the request starts, so failed requests count towards the interval too. Throttled
    // calls never get here and so do not prolong the wait.
    lastRequestTime_ = t;
    ++requestsStarted_;
    const HttpFetcher fetcher(settings_.timeoutSeconds, kMaxDocumentBytes);
    inFlight_ = PendingFetch::start(fetcher, settings_.url);
}

// Covers the request only: callbacks already queued in due_ do not make it true.
bool RemoteConfig::resultWaiting() const { return inFlight_ && inFlight_->ready(); }

void RemoteConfig::poll() {
    if (inFlight_ && inFlight_->ready()) {
        const FetchReply reply = *inFlight_->take();
        // Frees the slot before callbacks run, so one that calls fetch() again is not attached to
        // the finished request.
        inFlight_.reset();
        finishFetch(reply);
    }
    // The queue is moved out first because a callback may call fetch() or checkDependencies(),
    // which append to due_. Those entries run at the next poll(), and the loop's vector stays
    // unchanged.
    auto due = std::move(due_);
    due_.clear();
    for (auto& run : due) run();
}

// Only an accepted document replaces fetched_. After any failure, earlier fetched and active
// values stay as they were.
void RemoteConfig::finishFetch(const FetchReply& r) {
    switch (r.kind) {
        case FetchReply::Kind::Ok: {
            std::string why;
            auto values = parseSwitchDocument(r.body, why);
            if (!values) {
                complete(FetchStatus::Failure, FetchFailureReason::Invalid,
                         "Remote configuration from '" + settings_.url + "' refused: " + why);
                return;
            }
            fetched_ = std::move(values);
            // Moves on success only, so a failure does not extend the cache period.
            info_.fetchTime = now();
            complete(FetchStatus::Success, FetchFailureReason::None, "");
            return;
        }
        case FetchReply::Kind::TooLarge:
            complete(FetchStatus::Failure, FetchFailureReason::Invalid, "Remote configuration refused: " + r.error);
            return;
        case FetchReply::Kind::HttpStatus:
            if (r.status == 429 || r.status == 503) {
                // A negative retryAfterSeconds falls back to the minimum interval. A wait of 120
                // received at 1000 throttles until 1120, within the limit of kMaxThrottleSeconds.
                const double wait = clampedThrottle(r.retryAfterSeconds >= 0 ? r.retryAfterSeconds : settings_.minimumFetchIntervalSeconds);
                info_.throttledEnd = now() + wait;
                complete(FetchStatus::Failure, FetchFailureReason::Throttled,
                         "Remote configuration: " + r.error + ", throttled until " + utcText(info_.throttledEnd));
                return;
            }
            // Other HTTP statuses are plain errors and set no throttle end of their own.
            [[fallthrough]];
        case FetchReply::Kind::Error:
            complete(FetchStatus::Failure, FetchFailureReason::Error, "Remote configuration fetch failed: " + r.error);
            return;
    }
}

// Ends a fetch for every waiting caller and logs a failure once, however many share it. Each
// callback carries its own copy of info_, so a later fetch cannot change what it reports.
void RemoteConfig::complete(FetchStatus status, FetchFailureReason reason, std::string detail) {
    info_.status = status;
    info_.reason = reason;
    info_.detail = std::move(detail);
    if (!info_.detail.empty()) log_.warning(info_.detail);
    for (auto& done : waitingFetches_) due_.push_back([done = std::move(done), info = info_] { done(info); });
    waitingFetches_.clear();
}

// Replaces the whole active set, so a switch missing from the new document falls back to its
// default. Returns true even if the file cannot be written.
bool RemoteConfig::activate() {
    if (!fetched_) return false;
    active_ = std::move(*fetched_);
    // Moving the map out leaves the optional engaged. Without the reset, a second call would
    // activate a moved-from map.
    fetched_.reset();
    writeKeptFile();
    return true;
}

bool RemoteConfig::getBool(std::string_view key) const {
    const std::string k(key);
    if (const auto it = active_.find(k); it != active_.end()) return it->second;
    if (const auto it = defaults_.find(k); it != defaults_.end()) return it->second;
    return false;
}

void RemoteConfig::readKeptFile() {
    if (keptFile_.empty()) return;
    const BoundedRead text = readBoundedFile(keptFile_, kMaxDocumentBytes);
    if (text.status == BoundedRead::Status::Absent) return;  // first launch: nothing activated yet
    // Starts as the read problem; parseSwitchDocument() overwrites it when the file was read but
    // its content is refused.
    std::string why = text.problem;
    auto values = text.ok() ? parseSwitchDocument(text.bytes, why) : std::nullopt;
    if (!values) {
        log_.warning("Kept remote configuration '" + keptFile_ + "' ignored (" + why + "); starting from defaults");
        return;
    }
    active_ = std::move(*values);
}

void RemoteConfig::writeKeptFile() {
    if (keptFile_.empty()) return;
    // Compact: never longer than the accepted document it came from, so what was accepted within
    // kMaxDocumentBytes always reads back at the next launch.
    if (!writeFileAtomically(keptFile_, nlohmann::json(active_).dump())) {
        log_.warning("Activated remote configuration cannot be kept in '" + keptFile_ +
                     "'; it is active for this run only");
    }
}

}  // namespace eng
