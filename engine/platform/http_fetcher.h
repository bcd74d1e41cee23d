// Fetches one small document by URL: http://, https:// (certificates checked against the system's
// trust store), file:// or a plain file path. Blocking: callers run it on a worker thread
// (RemoteConfig does). Holds no state between calls, so one fetcher may serve several threads.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

struct FetchReply {
    enum class Kind {
        Ok,         // a 2xx reply or a readable file: `body` holds the document
        HttpStatus, // the server answered with another status (`status`, `retryAfterSeconds`)
        TooLarge,   // the document passed `maxBytes`; the transfer was stopped there
        Error,      // no reply: connection refused, timed out, certificate refused, unreadable file,
                    // an unsupported or malformed URL; `error` says which
    };
    Kind kind = Kind::Error;
    int status = 0;                 // HTTP status; 0 for files and for failures without a reply
    std::string body;
    double retryAfterSeconds = -1;  // the Retry-After header in seconds; -1 when absent or a date
    std::string error;              // one line for the log, empty on Ok
};

class HttpFetcher {
public:
    // `timeoutSeconds` bounds the connection and each read and write separately (so a reply that
    // trickles can take longer in total); `maxBytes` bounds the body.
    HttpFetcher(double timeoutSeconds, std::size_t maxBytes) : timeoutSeconds_(timeoutSeconds), maxBytes_(maxBytes) {}

    // Never throws. Redirects are not followed (a 3xx is a HttpStatus reply).
    FetchReply fetch(const std::string& url) const;

    double timeoutSeconds() const { return timeoutSeconds_; }
    std::size_t maxBytes() const { return maxBytes_; }

private:
    FetchReply fetchFile(const std::string& path) const;
    FetchReply fetchHttp(const std::string& url) const;

    double timeoutSeconds_;
    std::size_t maxBytes_;
};

}  // namespace eng
