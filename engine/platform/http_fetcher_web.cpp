// The browser's half of HttpFetcher: files of the page's own file system only. An http(s) request
// cannot block the browser's one thread; PendingFetch sends those through the browser's fetch.
#include <string_view>

#include "engine/platform/bounded_file.h"
#include "engine/platform/http_fetcher.h"

namespace eng {

namespace {
constexpr std::string_view kFileScheme = "file://";
}

// Nothing runs beside the main thread to abandon a fetch; the flag is kept for the same surface.
void FetchAbort::abandon() { abandoned_ = true; }
void FetchAbort::attach(std::function<void()>) {}
void FetchAbort::detach() {}

FetchReply HttpFetcher::fetch(const std::string& url) const {
    FetchAbort never;
    return fetch(url, never);
}

FetchReply HttpFetcher::fetch(const std::string& url, FetchAbort& abort) const {
    if (url.starts_with(kFileScheme)) return fetchFile(url.substr(kFileScheme.size()));
    if (url.find("://") != std::string::npos || url.empty()) return fetchHttp(url, abort);
    return fetchFile(url);
}

FetchReply HttpFetcher::fetchHttp(const std::string& url, FetchAbort&) const {
    FetchReply reply;
    reply.error = "'" + url + "' cannot be fetched by a blocking call in the browser (PendingFetch sends http and https)";
    return reply;
}

}  // namespace eng
