// The rules of a level run as small pure functions: star rating, reward, unlock step, the
// nearest-coin choice of a respawn, the time texts and the count-up of the complete panel.
#pragma once

#include <span>
#include <string>

#include "engine/core/math.h"

namespace game {

using eng::vec3;

inline constexpr float kCoinStarDivisor = 1.5f;  // coin star: collected >= counted / 1.5
inline constexpr float kTimeStarDivisor = 3.0f;  // time star: time left >= limit / 3
inline constexpr int kBaseReward = 100;           // cash for every completion
inline constexpr int kCoinReward = 20;            // cash per collected coin
inline constexpr int kUnlockCeiling = 13;         // the unlock value rises only while at most this
inline constexpr float kContinueBonus = 30.0f;    // seconds added by a watched video
inline constexpr float kRespawnLift = 3.0f;       // world units a respawn lifts the chosen coin
inline constexpr float kTimePickupBonus = 20.0f;  // seconds added by a time pickup
inline constexpr float kCoinSpin = 150.0f;        // degrees per second of game time
inline constexpr float kOfferSeconds = 10.0f;     // length of the continue offer

// The two stars a run can add to the one every finish earns, in 32-bit floating point: the coin
// star for collected >= counted / 1.5, the time star for time left >= limit / 3.
bool coinStarEarned(int coinsCollected, int coinsCounted);
bool timeStarEarned(float timeLeft, float timeLimit);
// 1 + the coin star + the time star.
int starRating(int coinsCollected, int coinsCounted, float timeLeft, float timeLimit);
// The fewest coins that earn the coin star of a level counting `coinsCounted` (0 when none count).
int coinsForCoinStar(int coinsCounted);
// The fewest whole seconds left on the clock that earn the time star of a `timeLimit` level
// (seconds); 0 for a limit that is not above 0 (or not a number, or beyond a million).
int secondsForTimeStar(float timeLimit);
// 100 + 20 per collected coin.
int levelReward(int coinsCollected);
// The unlock value after completing `level` with `stored` saved: level + 1 when stored is below
// that and not above the ceiling, otherwise unchanged.
int unlockAfter(int level, int stored);
// Index of the coin nearest to `from`; ties go to the later coin. -1 for no coins.
int nearestCoin(vec3 from, std::span<const vec3> coins);

struct Placement {
    vec3 position{0.0f};                    // world metres
    eng::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world
};
// Where a respawn at the (already lifted) coin at `coin` puts the car: at the coin's height over
// the point of the track's centre line `line` (world metres, in driving order) nearest to the coin,
// facing along the line there, with its climb and no roll. A coin beside the centre line or on a
// bend would otherwise leave the car pointing off the road. Without a line: at the coin, facing +Z.
Placement respawnPlacement(vec3 coin, std::span<const vec3> line);
// A float rounded to a whole number, as the timers show it ("0" format: halves away from zero).
std::string wholeNumber(float v);
// The complete panel's remaining time: "0:" + whole seconds + ":16" (45.3 -> "0:45:16").
std::string remainingTimeText(float timeLeft);
// A float in its default text form: up to 7 significant digits, no trailing zeros (92.5, 90).
std::string floatText(float v);
// One frame of the panel counters: moves `current` from `initial` towards `desired` at `speed`
// times the difference per second, landing exactly on the target.
float countStep(float current, float initial, float desired, float speed, float dt);

}  // namespace game
