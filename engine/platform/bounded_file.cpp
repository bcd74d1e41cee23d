/*
 * Reads small files whole under a byte limit, and replaces files through a temporary.
 * readBoundedFile opens first and then judges the open descriptor, so type, size and contents
 * belong to the same file even if the path is swapped meanwhile. irregularFileAt looks by path
 * alone. Failures come back as a status, a text or false.
 */
#include "engine/platform/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

BoundedRead failed(BoundedRead::Status status, std::string problem) {
    BoundedRead r;
    r.status = status;
    r.problem = std::move(problem);
    return r;
}

std::string tooLarge(std::size_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

}  // namespace

// A file of exactly maxBytes is accepted; one byte more is TooLarge.
BoundedRead readBoundedFile(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It changes nothing
    // for a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved before the string work below, which may change errno. ENOTDIR counts as absent
        // too: something along the path is not a folder.
        const int err = errno;
        return failed(err == ENOENT || err == ENOTDIR ? BoundedRead::Status::Absent : BoundedRead::Status::Unreadable,
                      std::string("unreadable (") + std::strerror(err) + ")");
    }
    // Closes the descriptor on every return below, the error ones included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failed(BoundedRead::Status::Unreadable, std::string("unreadable (") + std::strerror(errno) + ")");
    if (!S_ISREG(st.st_mode)) return failed(BoundedRead::Status::NotRegular, std::string("not a regular file (") + kindOf(st.st_mode) + ")");
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return failed(BoundedRead::Status::TooLarge, tooLarge(maxBytes));

    BoundedRead r;
    // One byte past the expected end shows a file that grew since fstat; it may grow up to the bound.
    std::size_t capacity = static_cast<std::size_t>(st.st_size) + 1;
    r.bytes.resize(capacity);
    std::size_t got = 0;
    for (;;) {
        // A full buffer means the file outgrew its measured size. With a bound of 100 and 10 bytes
        // measured, the buffer starts at 11; filling it widens it once to 101, and filling that
        // proves more than 100 bytes.
        if (got == capacity) {
            if (capacity > maxBytes) return failed(BoundedRead::Status::TooLarge, tooLarge(maxBytes));
            capacity = maxBytes + 1;
            r.bytes.resize(capacity);
        }
        const ssize_t n = ::read(fd, r.bytes.data() + got, capacity - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(BoundedRead::Status::Unreadable, std::string("unreadable (") + std::strerror(errno) + ")");
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    r.bytes.resize(got);
    r.status = BoundedRead::Status::Ok;
    return r;
}

std::string irregularFileAt(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? "" : std::string("unreadable (") + std::strerror(errno) + ")";
    return S_ISREG(st.st_mode) ? "" : std::string("not a regular file (") + kindOf(st.st_mode) + ")";
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target(path);
    const std::string temp = path + ".tmp";
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::filesystem::remove(temp, ec);
    // The x makes fopen fail if anything is still at the temporary's path. A folder that could not
    // be made also shows up here, since the errors above are ignored.
    std::FILE* f = std::fopen(temp.c_str(), "wbx");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Flush and close run even after a short write. Close can report a late write error, so it
    // comes before the rename.
    ok = f && std::fflush(f) == 0 && ok;
    if (f) ok = std::fclose(f) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

}  // namespace eng
