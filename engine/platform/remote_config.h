// The remote-configuration client: boolean switches under string keys that an operator's server
// (or a local file) sets, read by the game at its ad events. Owned by the engine context; every call
// is made on the main thread. A fetch runs as a PendingFetch (a worker thread on the desktop, the
// browser's fetch in a page) and never blocks a frame; its completion, like the dependency check's,
// is delivered only by poll(), so no callback ever runs on the worker. Provided to the engine (engine.provide), the client is a frame service whose
// beginFrame polls, once per frame.
//
// Values live in three layers: defaults (setDefaults), fetched (the last accepted document, not yet
// read by anyone) and active (what getBool reads). activate() makes the fetched values the active
// ones and keeps them in <data folder>/remote_config.json (written to a temporary file and renamed
// over the old one, so a kill leaves the old or the new file, never half of one); the next launch's
// client reads that file when it is created, before its own fetch can have completed. The kept
// file is written compactly, never longer than the document accepted, so it always reads back.
//
// Failure paths, each one log line naming the URL or file, none of them throws:
// - the settings file missing or malformed: loadRemoteConfigSettings returns no URL; fetch() then
//   fails with reason Error;
// - no connection, the fetch's deadline (timeoutSeconds for the whole exchange) passed, a refused
//   certificate, a reply whose head passes the fetcher's caps (see http_fetcher.h), an unreadable
//   file, any HTTP status other than 2xx and 429/503: reason Error;
// - 429 or 503: reason Throttled; no request is sent before the end of throttling, which is now plus
//   the Retry-After seconds, or plus the minimum fetch interval when the header is absent or a date,
//   at most kMaxThrottleSeconds in either case;
//   a fetch sooner than the minimum fetch interval after the last request is Throttled the same way;
// - a document that is not a JSON object, passes kMaxDocumentBytes, or holds a value that is not a
//   boolean (the line names the first such key): reason Invalid, and nothing of it is kept;
// - a kept file that cannot be read as such a document (also one that is not a regular file or is
//   larger than kMaxDocumentBytes, which is not read at all): the client starts from defaults;
// - a kept file that cannot be written: the values are active for this run only.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/platform/pending_fetch.h"

namespace eng {

class Log;
class FetchAbort;

inline constexpr const char* kRemoteConfigFileName = "remote_config.json";  // inside the data folder

// assets/remote/remote_config.json: {"url": "...", "minimumFetchIntervalSeconds": 3600, "timeoutSeconds": 5}.
// `url` is http://, https://, file:// or a file path; a relative path is taken from the settings file's
// folder. A missing or malformed file logs one line and gives an empty url (every fetch fails).
struct RemoteConfigSettings {
    std::string url;
    double minimumFetchIntervalSeconds = 3600;
    double timeoutSeconds = 5;  // the whole exchange of one fetch, however slowly the server answers
};
RemoteConfigSettings loadRemoteConfigSettings(const std::string& path, Log& log);

// A switch document: a flat JSON object of string keys to booleans. On refusal returns nothing and
// sets `why` to one line (naming the key when a value is not a boolean).
std::optional<std::map<std::string, bool>> parseSwitchDocument(std::string_view text, std::string& why);

enum class DependencyStatus { Available, Unavailable };

enum class FetchStatus { None, Success, Failure, Pending };  // None: no fetch completed in this run
enum class FetchFailureReason { None, Invalid, Throttled, Error };

struct LastFetchInfo {
    FetchStatus status = FetchStatus::None;
    FetchFailureReason reason = FetchFailureReason::None;
    double fetchTime = 0;      // seconds since the Unix epoch of the last successful fetch; 0 before one
    double throttledEnd = 0;   // seconds since the Unix epoch before which no request is sent; 0 for none
    std::string detail;        // the failure's log line; empty on success
};

// A moment of the fetch information (seconds since the epoch) as "2026-12-25 03:22:39 UTC".
std::string utcText(double epochSeconds);
const char* toString(DependencyStatus status);
const char* toString(FetchStatus status);
const char* toString(FetchFailureReason reason);

class RemoteConfig : public Service {
public:
    static constexpr std::size_t kMaxDocumentBytes = 1u << 20;
    static constexpr double kMaxThrottleSeconds = 24 * 3600;  // no throttling, however asked for, lasts longer

    using Clock = std::function<double()>;  // seconds since the Unix epoch
    using FetchDone = std::function<void(const LastFetchInfo&)>;
    using DependencyDone = std::function<void(DependencyStatus)>;

    // `keptFile` is where activated values are kept (empty: nowhere, for tests); it is read now.
    RemoteConfig(Log& log, RemoteConfigSettings settings, std::string keptFile, Clock clock = {});
    // Abandons a running fetch and waits only for its worker to notice (milliseconds); its completion
    // is dropped.
    ~RemoteConfig() override;
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Completes on a later poll() with Available on the desktop, or what the test double says.
    void checkDependencies(DependencyDone done);
    void setDependencyCheckForTests(std::function<DependencyStatus()> check) { dependencyCheck_ = std::move(check); }

    void setDefaults(std::map<std::string, bool> defaults) { defaults_ = std::move(defaults); }

    // Starts a request on the worker unless one is running (then `done` waits for that one's result)
    // or throttling says no (then `done` gets a Throttled failure on the next poll). Values fetched
    // less than `cacheExpirationSeconds` ago are reused without a request; 0 always asks.
    void fetch(double cacheExpirationSeconds, FetchDone done);

    // Makes the fetched values active and keeps them; false when there was nothing new to activate.
    bool activate();

    // The active value, else the default, else false.
    bool getBool(std::string_view key) const;

    const LastFetchInfo& lastFetchInfo() const { return info_; }

    // Runs the completions that are due, on the calling (main) thread. Once per frame.
    void poll();
    void beginFrame() override { poll(); }

    int requestsStarted() const { return requestsStarted_; }  // requests handed to the worker in this run
    // Whether the worker has a result waiting for poll(); any thread. For tests.
    bool resultWaiting() const;

private:
    void finishFetch(const FetchReply& r);
    void complete(FetchStatus status, FetchFailureReason reason, std::string detail);
    void readKeptFile();
    void writeKeptFile();
    double now() const { return clock_(); }

    Log& log_;
    RemoteConfigSettings settings_;
    std::string keptFile_;
    Clock clock_;
    std::function<DependencyStatus()> dependencyCheck_;
    std::map<std::string, bool> defaults_;
    std::map<std::string, bool> active_;
    std::optional<std::map<std::string, bool>> fetched_;  // accepted and not yet activated
    LastFetchInfo info_;
    double lastRequestTime_ = -1;  // when the last request was started; -1 before one
    int requestsStarted_ = 0;

    std::vector<FetchDone> waitingFetches_;       // completions of the request in flight
    std::vector<std::function<void()>> due_;      // completions to run at the next poll
    std::optional<PendingFetch> inFlight_;        // the request, until poll() has taken its reply
};

}  // namespace eng
