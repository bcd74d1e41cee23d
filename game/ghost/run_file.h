// The best run of a level and car on disk: one file per pair in the data folder, in a versioned
// binary format with a CRC-32 over all of it, written atomically (a temporary file renamed over the
// old one), so a kill mid-write leaves the previous best. Free functions, used by GhostRacer and the
// headless replay.
//
// Layout, little-endian: "TVRN", u16 version, u16 level, u16 car, u64 layout, u32 samples,
// u32 finishStep, u16 splits, u32 × splits, u32 payload bytes, payload (encodeSamples), u32 CRC-32
// of everything before it. Every count read is bounded below (kMax*) before it is used.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/ghost/run_record.h"

namespace eng {
class Log;
}

namespace game {

inline constexpr uint16_t kRunFileVersion = 1;
inline constexpr uint32_t kMaxRunSamples = 30 * 60 * 50;   // half an hour of physics steps
inline constexpr uint32_t kMaxRunSplits = 1024;
inline constexpr size_t kMaxRunFileBytes = 16u << 20;

// <dataDir>/runs/level<L>_car<C>.run
std::string bestRunPath(const std::string& dataDir, int level, int car);

std::vector<uint8_t> serialiseRun(const RunRecord& run);

// The run in `bytes`, or why not ("truncated", "checksum mismatch", "version 7, this game reads 1",
// "recorded on another level layout", ...). `layout` nullopt accepts any layout (the replay of a
// file names its own level).
struct RunReadResult {
    std::optional<RunRecord> run;
    std::string problem;  // empty when run is set
};
RunReadResult parseRun(std::span<const uint8_t> bytes, std::optional<int> level, std::optional<int> car,
                       std::optional<uint64_t> layout);

// Reads `path`; a missing file is no best run yet and logs nothing; any other problem logs one
// warning naming the file and what is wrong, and gives nullopt.
std::optional<RunRecord> loadRunFile(const std::string& path, std::optional<int> level, std::optional<int> car,
                                     std::optional<uint64_t> layout, eng::Log& log);

// Writes atomically, creating the folder; false (with one warning) when the disk refuses.
bool saveRunFile(const std::string& path, const RunRecord& run, eng::Log& log);

// Keeps `run` as the best of its level and car when it finished faster than the stored one (or
// there is none, or it is unreadable). True when it was written.
bool keepIfFaster(const std::string& path, const RunRecord& run, uint64_t layout, eng::Log& log);

uint32_t crc32(std::span<const uint8_t> bytes);

}  // namespace game
