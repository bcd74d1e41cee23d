// Fetches one small document by URL: http://, https:// (certificates checked against the system's
// trust store), file:// or a plain file path. Blocking: callers run it on a worker thread
// (RemoteConfig does), and another thread may abandon it through a FetchAbort. Holds no state
// between calls, so one fetcher may serve several threads.
//
// What a server can make it hold is bounded: the whole exchange (connection, request, status line,
// headers and body) has one deadline, however slowly the reply trickles in; the status line and each
// header line, all headers together and their number are capped (kMaxHeaderLineBytes and below), and
// so is the body (`maxBytes`). A reply past any cap is refused at that point, with one line naming
// the URL. A file is read only when it is a regular file no larger than `maxBytes` (see
// bounded_file.h), so a FIFO or a device in its place never blocks.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace eng {

struct FetchReply {
    enum class Kind {
        Ok,         // a 2xx reply or a readable file: `body` holds the document
        HttpStatus, // the server answered with another status (`status`, `retryAfterSeconds`)
        TooLarge,   // the document passed `maxBytes`; the transfer was stopped there
        Error,      // no usable reply: connection refused, the deadline passed, a certificate refused,
                    // headers past their caps, abandoned, an unreadable file, an unsupported or
                    // malformed URL; `error` says which
    };
    Kind kind = Kind::Error;
    int status = 0;                 // HTTP status; 0 for files and for failures without a reply
    std::string body;
    double retryAfterSeconds = -1;  // the Retry-After header in seconds (a number too large for any
                                    // clock reads as 1e18); -1 when absent or a date
    std::string error;              // one line for the log, empty on Ok
};

// Lets another thread abandon a fetch under way: the fetch then returns an Error reply at once
// (within the time its transfer needs to notice, a few milliseconds), whatever the server does.
// One per fetch; abandon() is safe from any thread, also before the fetch starts or after it ends.
class FetchAbort {
public:
    void abandon();
    bool abandoned() const { return abandoned_.load(); }

    // For the fetcher: `wake` is called by abandon() while the transfer runs; cleared before it ends.
    void attach(std::function<void()> wake);
    void detach();

private:
    std::atomic<bool> abandoned_{false};
    std::mutex mutex_;  // guards wake_
    std::function<void()> wake_;
};

class HttpFetcher {
public:
    static constexpr std::size_t kMaxHeaderLineBytes = 8 * 1024;   // the status line and each header line
    static constexpr std::size_t kMaxHeaderBytes = 64 * 1024;      // every line of the reply's head
    static constexpr std::size_t kMaxHeaderCount = 100;            // header lines, the status line aside
    static constexpr double kMaxTimeoutSeconds = 600;              // a longer deadline is taken as this

    // `timeoutSeconds` bounds the whole exchange, from the connection to the body's last byte;
    // `maxBytes` bounds the body.
    HttpFetcher(double timeoutSeconds, std::size_t maxBytes) : timeoutSeconds_(timeoutSeconds), maxBytes_(maxBytes) {}

    // Never throws. Redirects are not followed (a 3xx is a HttpStatus reply). No proxy is used.
    FetchReply fetch(const std::string& url) const;
    // The same, abandoned as soon as `abort` says so.
    FetchReply fetch(const std::string& url, FetchAbort& abort) const;

    double timeoutSeconds() const { return timeoutSeconds_; }
    std::size_t maxBytes() const { return maxBytes_; }

private:
    FetchReply fetchFile(const std::string& path) const;
    FetchReply fetchHttp(const std::string& url, FetchAbort& abort) const;

    double timeoutSeconds_;
    std::size_t maxBytes_;
};

}  // namespace eng
