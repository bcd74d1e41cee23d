// The browser's half of HttpFetcher: files of the page's own file system only. An http(s) request
// cannot block the browser's one thread; PendingFetch sends those through the browser's fetch.
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "engine/platform/http_fetcher.h"

namespace eng {

namespace {
constexpr std::string_view kFileScheme = "file://";
}

FetchReply HttpFetcher::fetch(const std::string& url) const {
    if (url.starts_with(kFileScheme)) return fetchFile(url.substr(kFileScheme.size()));
    if (url.find("://") != std::string::npos || url.empty()) return fetchHttp(url);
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
    if (size > maxBytes_) {
        reply.kind = FetchReply::Kind::TooLarge;
        reply.error = "'" + path + "' is larger than " + std::to_string(maxBytes_) + " bytes";
        return reply;
    }
    std::ifstream in(path, std::ios::binary);
    reply.body.resize(static_cast<std::size_t>(size));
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
    reply.error = "'" + url + "' cannot be fetched by a blocking call in the browser (PendingFetch sends http and https)";
    return reply;
}

}  // namespace eng
