// The diagnostic log: one line per event, to stderr, to a log file in the data folder and to an
// in-memory sink that tests read. Owned by the engine context.
//
// An error raised every frame must not grow the file or memory without bound: a line already
// written recently is counted instead of written again, with a "… repeated N times" line at 10,
// 100, 1,000 … repeats and a last one when the log closes; the file moves to "<path>.1" once it
// passes its size limit, and the in-memory sink keeps the latest lines only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static constexpr long kDefaultFileLimit = 4L << 20;  // bytes of a log file before it rotates
    static constexpr size_t kMemoryLines = 20000;       // lines the in-memory sink keeps at most
    static constexpr size_t kRecentLines = 512;         // distinct lines remembered for counting repeats

    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Appends every later line to `path` (created if absent); an unwritable path is reported once.
    // Past `limitBytes` the file is renamed to "<path>.1" (replacing an older one) and begun anew.
    void openFile(const std::string& path, long limitBytes = kDefaultFileLimit);
    void setEchoToStderr(bool on) { echo_ = on; }

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // The in-memory sink: every line written since creation or the last clear (repeats included,
    // the oldest dropped past kMemoryLines), with its level prefix.
    const std::vector<std::string>& lines() const { return lines_; }
    // Number of lines at `level` that contain `needle`.
    int count(LogLevel level, std::string_view needle = {}) const;
    bool contains(std::string_view needle) const;
    void clear() { lines_.clear(); }

private:
    struct Repeats {
        uint64_t seen = 0;      // times the line came again after it was written
        uint64_t reported = 0;  // of those, how many a "repeated" line has told
    };
    void emit(const std::string& line);  // to stderr and the file
    void flushRepeats();                 // tells what no "repeated" line has told yet, and forgets

    std::vector<std::string> lines_;
    std::unordered_map<std::string, Repeats> recent_;
    FILE* file_ = nullptr;
    std::string path_;
    long limit_ = kDefaultFileLimit;
    bool echo_ = true;
};

// "1,000": a count with thousands separated, as the repeat lines print it.
std::string groupedCount(uint64_t n);

}  // namespace eng
