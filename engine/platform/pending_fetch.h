// A fetch in flight: HttpFetcher's request started without blocking the caller, polled once a frame
// by its owner on the main thread. On the desktop the blocking fetch runs as a background task (a
// thread); in the browser an http(s) URL goes through the browser's own fetch, and a path of the
// game's data folder is fetched from the same place beside the page, so a host can change such a
// file (the remote switches) without rebuilding the data package.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/http_fetcher.h"

namespace eng {

class PendingFetch {
public:
    // Starts fetching `url` with the fetcher's time-out and size bound; returns at once. A request
    // still running when the last copy goes is abandoned (on the desktop; the browser lets it end).
    static PendingFetch start(const HttpFetcher& fetcher, const std::string& url);

    bool ready() const;  // the reply has come; any thread
    // The reply, once ready(); nullopt before, and after it was taken.
    std::optional<FetchReply> take();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace eng
