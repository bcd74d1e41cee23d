#include "engine/platform/http_fetcher.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "engine/platform/bounded_file.h"

namespace eng {

// libcurl rather than cpp-httplib for the client side: the Debian build of cpp-httplib reads a
// header line whole before it checks its length and keeps any number of header lines, and offers no
// deadline for the whole exchange, none of which can be set from outside its shared library.

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr const char* kSystemTrustStore = "/etc/ssl/certs/ca-certificates.crt";
// A Retry-After with more digits than any clock holds: long enough that every caller clamps it.
constexpr double kRetryAfterOverflow = 1e18;

// A text shorter than the prefix yields a shorter piece, which compares unequal, so no length
// check is needed.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Retry-After in seconds (the HTTP-date form is not read: the caller falls back to its own interval).
double parseRetryAfter(std::string_view value) {
    value = trimmed(value);
    if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    unsigned long long seconds = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (ec == std::errc::result_out_of_range) return kRetryAfterOverflow;
    if (ec != std::errc() || end != value.data() + value.size()) return -1;
    return std::min(static_cast<double>(seconds), kRetryAfterOverflow);
}

void initialiseCurlOnce() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

std::string secondsText(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

// What the transfer's callbacks saw, read after it ends.
struct Exchange {
    std::size_t maxBytes = 0;
    CURL* easy = nullptr;
    std::string body;
    bool bodyTooLarge = false;
    bool statusOnly = false;       // a non-2xx status: its body is not read
    std::string headRefused;       // why the head was refused; empty while within the caps
    std::size_t headBytes = 0;
    std::size_t headerLines = 0;   // since the last status line
    double retryAfterSeconds = -1;
};

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& x = *static_cast<Exchange*>(user);
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    x.headBytes += n;
    if (n > HttpFetcher::kMaxHeaderLineBytes) {
        x.headRefused = "a header line longer than " + std::to_string(HttpFetcher::kMaxHeaderLineBytes) + " bytes";
        return 0;
    }
    if (x.headBytes > HttpFetcher::kMaxHeaderBytes) {
        x.headRefused = "headers longer than " + std::to_string(HttpFetcher::kMaxHeaderBytes) + " bytes in all";
        return 0;
    }
    if (startsWith(line, "HTTP/")) {  // a status line: an interim reply's headers are not this one's
        x.headerLines = 0;
        x.retryAfterSeconds = -1;
        return n;
    }
    if (trimmed(line).empty()) {  // the end of a head: a final status other than 2xx is all there is to read
        long status = 0;
        curl_easy_getinfo(x.easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 200 && status <= 299) return n;
        if (status >= 100 && status <= 199) return n;  // an interim reply; the final one follows
        x.statusOnly = true;
        return 0;
    }
    if (++x.headerLines > HttpFetcher::kMaxHeaderCount) {
        x.headRefused = "more than " + std::to_string(HttpFetcher::kMaxHeaderCount) + " header lines";
        return 0;
    }
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && equalsIgnoringCase(trimmed(line.substr(0, colon)), "Retry-After"))
        x.retryAfterSeconds = parseRetryAfter(line.substr(colon + 1));
    return n;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& x = *static_cast<Exchange*>(user);
    const std::size_t n = size * count;
    if (x.body.size() + n > x.maxBytes) {
        x.bodyTooLarge = true;
        return 0;
    }
    x.body.append(data, n);
    return n;
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

}  // namespace

void FetchAbort::abandon() {
    abandoned_ = true;
    const std::lock_guard lock(mutex_);
    if (wake_) wake_();
}

void FetchAbort::attach(std::function<void()> wake) {
    const std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

void FetchAbort::detach() {
    const std::lock_guard lock(mutex_);
    wake_ = nullptr;
}

FetchReply HttpFetcher::fetch(const std::string& url) const {
    FetchAbort never;
    return fetch(url, never);
}

FetchReply HttpFetcher::fetch(const std::string& url, FetchAbort& abort) const {
    if (startsWith(url, "http://") || startsWith(url, "https://")) return fetchHttp(url, abort);
    if (startsWith(url, kFileScheme)) return fetchFile(url.substr(kFileScheme.size()));
    if (url.find("://") != std::string::npos || url.empty()) {
        FetchReply reply;
        reply.error = "unsupported URL '" + url + "' (http, https, file or a file path)";
        return reply;
    }
    return fetchFile(url);
}

FetchReply HttpFetcher::fetchHttp(const std::string& url, FetchAbort& abort) const {
    initialiseCurlOnce();
    FetchReply reply;
    const auto failed = [&](std::string why) {
        FetchReply f;
        f.error = "request to '" + url + "' failed: " + std::move(why);
        return f;
    };
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) return failed("the HTTP client cannot start");

    Exchange x;
    x.maxBytes = maxBytes_;
    x.easy = easy.get();
    char errors[CURL_ERROR_SIZE] = {};
    const double deadline = std::clamp(std::isfinite(timeoutSeconds_) ? timeoutSeconds_ : kMaxTimeoutSeconds, 0.001, kMaxTimeoutSeconds);
    const long deadlineMs = std::max(1L, std::lround(deadline * 1000.0));
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_PROXY, "");  // the environment's proxy settings are not followed
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A name still being resolved when the transfer ends (the deadline, abandon()) is left to its
    // resolver thread rather than waited for: a slow DNS server must not hold the game either.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, deadlineMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, deadlineMs);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    std::error_code ec;
    if (std::filesystem::exists(kSystemTrustStore, ec)) curl_easy_setopt(e, CURLOPT_CAINFO, kSystemTrustStore);
    // No CURLOPT_MAXFILESIZE: libcurl would refuse a refusal (a 429 or 503 announcing a large body)
    // at its Content-Length, before its status and Retry-After are read; onBody bounds the body.
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &x);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &x);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "tarvolt");

    if (curl_multi_add_handle(multi.get(), e) != CURLM_OK) return failed("the HTTP client cannot start");
    CURLM* m = multi.get();
    abort.attach([m] { curl_multi_wakeup(m); });
    bool abandoned = false;
    int running = 1;
    while (running > 0) {
        if (abort.abandoned()) {
            abandoned = true;
            break;
        }
        if (curl_multi_perform(m, &running) != CURLM_OK) break;
        if (running == 0) break;
        // Wakes for the socket, for libcurl's own timers (the deadline among them) or for abandon().
        curl_multi_poll(m, nullptr, 0, 1000, nullptr);
    }
    abort.detach();
    CURLcode result = CURLE_OK;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left))
        if (msg->msg == CURLMSG_DONE) result = msg->data.result;
    curl_multi_remove_handle(m, e);

    if (abandoned) return failed("abandoned");
    if (!x.headRefused.empty()) return failed("the reply was refused: " + x.headRefused);
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    if (x.statusOnly) {
        reply.kind = FetchReply::Kind::HttpStatus;
        reply.status = static_cast<int>(status);
        reply.retryAfterSeconds = x.retryAfterSeconds;
        reply.error = "'" + url + "' answered HTTP " + std::to_string(status);
        return reply;
    }
    if (x.bodyTooLarge) {
        reply.kind = FetchReply::Kind::TooLarge;
        reply.error = "the reply of '" + url + "' is larger than " + std::to_string(maxBytes_) + " bytes";
        return reply;
    }
    if (result != CURLE_OK) {
        if (result == CURLE_OPERATION_TIMEDOUT) return failed("no whole reply within " + secondsText(deadline) + " s");
        // libcurl's own bound on one header line, met before the line reaches our callback.
        if (result == CURLE_OUT_OF_MEMORY && x.body.empty())
            return failed("the reply was refused: a header line longer than " + std::to_string(kMaxHeaderLineBytes) + " bytes");
        return failed(errors[0] ? std::string(errors) : std::string(curl_easy_strerror(result)));
    }
    reply.status = static_cast<int>(status);
    reply.kind = FetchReply::Kind::Ok;
    reply.body = std::move(x.body);
    return reply;
}

}  // namespace eng
