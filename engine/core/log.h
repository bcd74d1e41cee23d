// The diagnostic log: one line per event, to stderr, to a log file in the data folder and to an
// in-memory sink that tests read. Owned by the engine context.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Appends every later line to `path` (created if absent); an unwritable path is reported once.
    void openFile(const std::string& path);
    void setEchoToStderr(bool on) { echo_ = on; }

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // The in-memory sink: every line written since creation or the last clear, with its level prefix.
    const std::vector<std::string>& lines() const { return lines_; }
    // Number of lines at `level` that contain `needle`.
    int count(LogLevel level, std::string_view needle = {}) const;
    bool contains(std::string_view needle) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    FILE* file_ = nullptr;
    bool echo_ = true;
};

}  // namespace eng
