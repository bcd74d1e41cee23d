// HttpFetcher's file half, the same on every platform: a switch file named by a path or a file://
// URL, read through the bounded reader so that only a regular file within the size bound is taken.
#include "engine/platform/bounded_file.h"
#include "engine/platform/http_fetcher.h"

namespace eng {

FetchReply HttpFetcher::fetchFile(const std::string& path) const {
    FetchReply reply;
    BoundedRead read = readBoundedFile(path, maxBytes_);
    if (read.status == BoundedRead::Status::TooLarge) {
        reply.kind = FetchReply::Kind::TooLarge;
        reply.error = "'" + path + "' is " + read.problem;
        return reply;
    }
    if (!read.ok()) {
        reply.error = "cannot read '" + path + "': " + read.problem;
        return reply;
    }
    reply.kind = FetchReply::Kind::Ok;
    reply.body = std::move(read.bytes);
    return reply;
}

}  // namespace eng
