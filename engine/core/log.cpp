#include "engine/core/log.h"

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
}  // namespace

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::openFile(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) warning("cannot open log file " + path + "; logging to stderr only");
}

void Log::write(LogLevel level, std::string_view text) {
    std::string line(prefix(level));
    line += text;
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    if (file_) {
        std::fprintf(file_, "%s\n", line.c_str());
        std::fflush(file_);
    }
    lines_.push_back(std::move(line));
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
