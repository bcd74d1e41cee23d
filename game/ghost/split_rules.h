// The rules of split times and of a level's identity, as free functions: where a level's
// checkpoints lie on its centre line, how a split reads against the best run's, and the hash that
// tells one level layout from another. Pure; GhostRacer applies them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

inline constexpr float kSplitSpacing = 200.0f;   // metres of centre line between checkpoints
inline constexpr float kSplitFinishGap = 80.0f;  // metres before the end of the line without one
inline constexpr float kSplitShowSeconds = 2.0f; // seconds of game time a split stays on screen

// FNV-1a over the coordinates' bits: any moved, added or removed point gives another layout.
uint64_t layoutHash(std::span<const eng::vec3> points);

// Index of each centre-line point that is a checkpoint: the first point at or past every
// kSplitSpacing metres of the line, none within kSplitFinishGap of its end.
std::vector<size_t> checkpointPoints(std::span<const eng::vec3> points, float spacing = kSplitSpacing);

// "m:ss.cc" of `seconds` (never negative).
std::string raceTime(float seconds);

enum class SplitState { NoBest, Ahead, Behind };

struct SplitView {
    std::string time;   // raceTime of the split
    std::string delta;  // "-0.85" ahead, "+1.20" behind (seconds), "" without a best run
    SplitState state = SplitState::NoBest;
};

// The split passed at `steps` physics steps against the best run's split at `bestSteps`; a tie
// counts as ahead (the player is not behind).
SplitView splitView(int steps, std::optional<int> bestSteps);

}  // namespace game
