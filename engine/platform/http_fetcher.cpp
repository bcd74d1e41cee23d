/*
 * Turns a URL or file path into one FetchReply. The scheme decides the route: fetch hands web URLs
 * to fetchHttp and the rest to fetchFile, or refuses them. A reply starts out as Kind::Error, so a
 * failing path only fills in the message, and the kind changes once the outcome is known. Both
 * routes apply the same byte limit and clear any partly received body before reporting a failure.
 */
#include "engine/platform/http_fetcher.h"

#include <httplib.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace eng {

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr const char* kSystemTrustStore = "/etc/ssl/certs/ca-certificates.crt";

// A text shorter than the prefix yields a shorter piece, which compares unequal, so no length
// check is needed.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Retry-After in seconds (the HTTP-date form is not read: the caller falls back to its own interval).
double retryAfterSeconds(const httplib::Response& response) {
    if (!response.has_header("Retry-After")) return -1;
    const std::string value = response.get_header_value("Retry-After");
    long seconds = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // The whole value must be one non-negative number: "120" gives 120, while "120s", "-5", a date
    // or an overflowing number gives -1.
    if (ec != std::errc() || end != value.data() + value.size() || seconds < 0) return -1;
    return static_cast<double>(seconds);
}

void setTimeout(httplib::Client& client, double seconds) {
    // Zero and negative timeouts become one millisecond. The rest is split into whole seconds and
    // microseconds: 2.5 becomes 2 and 500000.
    const double clamped = std::max(seconds, 0.001);
    const auto sec = static_cast<time_t>(clamped);
    const auto usec = static_cast<time_t>(std::lround((clamped - static_cast<double>(sec)) * 1e6));
    client.set_connection_timeout(sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
}

}  // namespace

FetchReply HttpFetcher::fetch(const std::string& url) const {
    if (startsWith(url, "http://") || startsWith(url, "https://")) return fetchHttp(url);
    if (startsWith(url, kFileScheme)) return fetchFile(url.substr(kFileScheme.size()));
    if (url.find("://") != std::string::npos || url.empty()) {
        FetchReply reply;
        reply.error = "unsupported URL '" + url + "' (http, https, file or a file path)";
        return reply;
    }
    return fetchFile(url);
}

FetchReply HttpFetcher::fetchFile(const std::string& path) const {
    FetchReply reply;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        reply.error = "cannot read '" + path + "': " + ec.message();
        return reply;
    }
    // Checked before the buffer is sized, so an oversized file is never loaded. A file of exactly
    // maxBytes_ passes.
    if (size > maxBytes_) {
        reply.kind = FetchReply::Kind::TooLarge;
        reply.error = "'" + path + "' is larger than " + std::to_string(maxBytes_) + " bytes";
        return reply;
    }
    std::ifstream in(path, std::ios::binary);
    reply.body.resize(static_cast<std::size_t>(size));
    // A file that cannot be opened, or that shrank since its size was taken, fails here instead of
    // giving a short body. An empty file reads zero bytes and is Ok.
    if (!in.read(reply.body.data(), static_cast<std::streamsize>(size))) {
        reply.body.clear();
        reply.error = "cannot read '" + path + "'";
        return reply;
    }
    reply.kind = FetchReply::Kind::Ok;
    return reply;
}

FetchReply HttpFetcher::fetchHttp(const std::string& url) const {
    FetchReply reply;
    // scheme://host[:port] and the rest, which is the request's target ("/" when absent).
    const std::size_t hostStart = url.find("://") + 3;
    const std::size_t pathStart = url.find('/', hostStart);
    const std::string origin = url.substr(0, pathStart);
    const std::string target = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    // With nothing between "://" and the next slash, the origin ends exactly at hostStart.
    if (origin.size() <= hostStart) {
        reply.error = "no host in URL '" + url + "'";
        return reply;
    }
    // The client and the string handling may throw; the catch below turns that into an Error
    // reply, built afresh so no partial body or status leaks out.
    try {
        httplib::Client client(origin);
        if (!client.is_valid()) {
            reply.error = "malformed URL '" + url + "'";
            return reply;
        }
        setTimeout(client, timeoutSeconds_);
        client.set_follow_location(false);
        client.enable_server_certificate_verification(true);
        if (std::filesystem::exists(kSystemTrustStore)) client.set_ca_cert_path(kSystemTrustStore);

        bool tooLarge = false;
        const auto result = client.Get(
            target, [](const httplib::Response&) { return true; },
            [&](const char* data, std::size_t length) {
                // Tested before appending, so the body never exceeds the limit: with a limit of
                // 1000 and 900 held, a chunk of 200 stops the transfer.
                if (reply.body.size() + length > maxBytes_) {
                    tooLarge = true;
                    return false;
                }
                reply.body.append(data, length);
                return true;
            });
        // Must come before the result check, because stopping the transfer also makes the result
        // an error.
        if (tooLarge) {
            reply.body.clear();
            reply.kind = FetchReply::Kind::TooLarge;
            reply.error = "the reply of '" + url + "' is larger than " + std::to_string(maxBytes_) + " bytes";
            return reply;
        }
        if (!result) {
            reply.body.clear();
            reply.error = "request to '" + url + "' failed: " + httplib::to_string(result.error());
            return reply;
        }
        reply.status = result->status;
        // Redirects land here as well, since following them is turned off.
        if (result->status < 200 || result->status > 299) {
            reply.kind = FetchReply::Kind::HttpStatus;
            reply.body.clear();
            reply.retryAfterSeconds = retryAfterSeconds(*result);
            reply.error = "'" + url + "' answered HTTP " + std::to_string(result->status);
            return reply;
        }
        reply.kind = FetchReply::Kind::Ok;
        return reply;
    } catch (const std::exception& e) {
        FetchReply failed;
        failed.error = "request to '" + url + "' failed: " + e.what();
        return failed;
    }
}

}  // namespace eng
