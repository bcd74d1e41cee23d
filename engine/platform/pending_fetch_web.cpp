/*
 * Sends an http(s) URL, or a path in the data folder, through the browser's asynchronous fetch and
 * keeps the reply until its owner takes it. start() fills a State and gives the browser its raw
 * address; answered() runs once the request ends, well or badly, and stores a FetchReply there for
 * ready() and take(). Any other path is read inside start() itself, so its reply is waiting when
 * start() returns.
 */
#include <emscripten/fetch.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/platform/pending_fetch.h"

namespace eng {

namespace {
constexpr std::string_view kDataFolder = "/assets/";  // where the page's file system holds the data

bool isHttp(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

// Gives -1 unless the header holds a plain, non-negative whole number: "120" gives 120, while a
// date or "12.5" gives -1 because the parse must reach the end of the value.
double retryAfterSeconds(emscripten_fetch_t* fetch) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string headers(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    char** unpacked = emscripten_fetch_unpack_response_headers(headers.c_str());
    double out = -1;
    // The unpacked array alternates names and values and ends with a null pointer.
    for (char** h = unpacked; h && h[0] && h[1]; h += 2) {
        if (strcasecmp(h[0], "retry-after") != 0) continue;
        std::string_view value = h[1];
        // from_chars skips no blanks, so they are trimmed first: " 120\r" loses its front space,
        // then the '\r', and leaves "120".
        while (!value.empty() && (value.front() == ' ' || value.back() == '\r' || value.back() == ' '))
            value = value.front() == ' ' ? value.substr(1) : value.substr(0, value.size() - 1);
        long seconds = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (ec == std::errc() && end == value.data() + value.size() && seconds >= 0) out = static_cast<double>(seconds);
    }
    emscripten_fetch_free_unpacked_response_headers(unpacked);
    return out;
}
}  // namespace

struct PendingFetch::State {
    std::optional<FetchReply> reply;
    std::size_t maxBytes = 0;
    std::string url;
    std::shared_ptr<State> self;  // keeps the state alive until the browser has answered
};

namespace {
// Serves as both the success and the error callback, so the outcome is judged from the status and
// size alone.
void answered(emscripten_fetch_t* fetch) {
    auto* state = static_cast<PendingFetch::State*>(fetch->userData);
    FetchReply r;
    r.status = fetch->status;
    if (fetch->status == 0) {
        r.kind = FetchReply::Kind::Error;
        r.error = "no reply from '" + state->url + "' (" + (fetch->statusText[0] ? fetch->statusText : "network error or time-out") + ")";
    } else if (fetch->status < 200 || fetch->status >= 300) {
        r.kind = FetchReply::Kind::HttpStatus;
        r.retryAfterSeconds = retryAfterSeconds(fetch);
        r.error = "HTTP " + std::to_string(fetch->status) + " from '" + state->url + "'";
    } else if (static_cast<std::size_t>(fetch->numBytes) > state->maxBytes) {
        r.kind = FetchReply::Kind::TooLarge;
        r.error = "'" + state->url + "' is larger than " + std::to_string(state->maxBytes) + " bytes";
    } else {
        r.kind = FetchReply::Kind::Ok;
        r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    state->reply = std::move(r);
    // Frees the downloaded bytes too, which is why the body was copied into the reply before.
    emscripten_fetch_close(fetch);
    state->self.reset();  // last: may destroy the state
}
}  // namespace

PendingFetch PendingFetch::start(const HttpFetcher& fetcher, const std::string& url) {
    PendingFetch out;
    out.state_ = std::make_shared<State>();
    State& s = *out.state_;
    s.maxBytes = fetcher.maxBytes();
    // A file of the data folder comes from beside the page; other paths are the page's own files.
    std::string target;
    // "/assets/a.json" becomes "assets/a.json": without the leading slash the browser resolves it
    // against the page's own folder, not the site's root.
    if (isHttp(url))
        target = url;
    else if (url.starts_with(kDataFolder))
        target = url.substr(1);
    if (target.empty()) {
        s.reply = fetcher.fetch(url);
        return out;
    }
    s.url = target;
    // Makes a cycle that answered() breaks; without it, an owner leaving early would destroy the
    // State while the browser still holds its address.
    s.self = out.state_;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // An infinite or NaN time-out becomes the maximum, 600 s. Zero or less becomes 0.001 s, hence
    // 1 ms, since a browser request takes a time-out of 0 as no limit.
    const double timeout = std::isfinite(fetcher.timeoutSeconds())
                               ? std::clamp(fetcher.timeoutSeconds(), 0.001, HttpFetcher::kMaxTimeoutSeconds)
                               : HttpFetcher::kMaxTimeoutSeconds;
    attr.timeoutMSecs = static_cast<unsigned long>(std::lround(timeout * 1000.0));
    attr.userData = &s;
    attr.onsuccess = answered;
    attr.onerror = answered;
    emscripten_fetch(&attr, target.c_str());
    return out;
}

bool PendingFetch::ready() const { return state_ && state_->reply.has_value(); }

std::optional<FetchReply> PendingFetch::take() {
    if (!state_) return std::nullopt;
    std::optional<FetchReply> out = std::move(state_->reply);
    // A moved-from optional still counts as holding a value; without the reset ready() would stay
    // true.
    state_->reply.reset();
    return out;
}

}  // namespace eng
