/*
 * Writes diagnostic lines to memory, stderr and a file, holding back repeats. Each line joins the
 * in-memory list first; if the table of recent lines already holds it, only its count goes up.
 * Summaries go out when a count reaches a power of ten or the table is flushed. The key is the
 * whole text with its level prefix, so messages differing by one digit count separately.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng {

namespace {
constexpr std::string_view prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info: ";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

// 1 passes too, so the first repeat is told at once, then the 10th, the 100th and so on.
bool isPowerOfTen(uint64_t n) {
    while (n >= 10 && n % 10 == 0) n /= 10;
    return n == 1;
}

std::string repeatLine(const std::string& line, uint64_t times) {
    return line + " … repeated " + groupedCount(times) + (times == 1 ? " time" : " times");
}
}  // namespace

std::string groupedCount(uint64_t n) {
    std::string digits = std::to_string(n);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567,
    // then 1,234,567.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

Log::~Log() {
    // Must precede the close, because the last summaries go through emit.
    flushRepeats();
    if (file_) std::fclose(file_);
}

void Log::openFile(const std::string& path, long limitBytes) {
    if (file_) std::fclose(file_);
    path_ = path;
    limit_ = limitBytes;
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) warning("cannot open log file " + path + "; logging to stderr only");
}

void Log::write(LogLevel level, std::string_view text) {
    std::string line(prefix(level));
    line += text;
    // Dropping half at once makes the vector shift its contents once per 10,000 lines, not on
    // every call.
    if (lines_.size() >= kMemoryLines) lines_.erase(lines_.begin(), lines_.begin() + kMemoryLines / 2);
    lines_.push_back(line);

    if (auto it = recent_.find(line); it != recent_.end()) {
        Repeats& r = it->second;
        if (isPowerOfTen(++r.seen)) {
            emit(repeatLine(line, r.seen));
            r.reported = r.seen;
        }
        return;
    }
    // A full table is emptied whole, so a line seen before is afterwards written out again as new.
    if (recent_.size() >= kRecentLines) flushRepeats();
    recent_.emplace(line, Repeats{});
    emit(line);
}

void Log::emit(const std::string& line) {
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    if (!file_) return;
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
    // After an append the position is the end of the file, so text from earlier runs counts
    // towards the limit.
    if (std::ftell(file_) < limit_) return;
    std::fclose(file_);
    const std::string older = path_ + ".1";
    std::rename(path_.c_str(), older.c_str());
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_ && echo_) std::fprintf(stderr, "warning: cannot reopen log file %s after moving it to %s\n", path_.c_str(), older.c_str());
}

void Log::flushRepeats() {
    for (const auto& [line, r] : recent_)
        if (r.seen > r.reported) emit(repeatLine(line, r.seen));
    recent_.clear();
}

int Log::count(LogLevel level, std::string_view needle) const {
    int n = 0;
    const auto p = prefix(level);
    for (const auto& l : lines_)
        if (l.starts_with(p) && l.find(needle) != std::string::npos) ++n;
    return n;
}

bool Log::contains(std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace eng
