// Reads and writes the whole small files that the game keeps. Reading: a file it keeps or is pointed at (its data folder's files, a switch
// file, a recorded run): only a regular file is read, and only after its size has been checked, so
// a huge file, a device such as /dev/zero or a FIFO in its place can neither stall nor flood the
// caller. Free function, no state; safe on any thread.
//
// Symbolic links are followed: what is judged is the file they lead to. A FIFO is opened without
// waiting for a writer and refused at once; a file that grows between the size check and the read
// is refused as too large rather than read past the bound.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

struct BoundedRead {
    enum class Status {
        Ok,          // `bytes` holds the whole file
        Absent,      // nothing at the path (the caller may treat it as a first start)
        NotRegular,  // a folder, a device, a FIFO, a socket
        TooLarge,    // more than the bound
        Unreadable,  // denied, or an error while reading
    };
    Status status = Status::Unreadable;
    std::string bytes;
    std::string problem;  // what is wrong, for a log line that names the file: "not a regular file (a FIFO)"

    bool ok() const { return status == Status::Ok; }
};

// At most `maxBytes` bytes of `path`; never throws.
BoundedRead readBoundedFile(const std::string& path, std::size_t maxBytes);

// For files another library opens (the store's SQLite file and its journals, the log): empty when
// nothing is at `path` or it is a regular file (through links), else what is there instead,
// "not a regular file (a FIFO)". Only looks; never opens anything.
std::string irregularFileAt(const std::string& path);

// Replaces `path` with `bytes` in one step: they go to a fresh temporary beside it (a stale one, or
// a FIFO in its place that opening would wait on, is removed first), which is flushed and renamed
// over `path`; the folder is made if needed. False when any step fails, leaving the old file whole
// and no temporary behind. Never throws.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace eng
