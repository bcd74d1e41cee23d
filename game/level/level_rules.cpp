#include "game/level/level_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

int starRating(int coinsCollected, int coinsCounted, float timeLeft, float timeLimit) {
    int stars = 1;
    if (static_cast<float>(coinsCounted) / kCoinStarDivisor <= static_cast<float>(coinsCollected)) ++stars;
    if (timeLeft >= timeLimit / kTimeStarDivisor) ++stars;
    return stars;
}

int levelReward(int coinsCollected) { return kBaseReward + kCoinReward * coinsCollected; }

int unlockAfter(int level, int stored) {
    return stored < level + 1 && stored <= kUnlockCeiling ? level + 1 : stored;
}

int nearestCoin(vec3 from, std::span<const vec3> coins) {
    if (coins.empty()) return -1;
    int index = 0;
    float best = glm::distance(from, coins[0]);
    for (size_t i = 0; i < coins.size(); ++i) {
        const float d = glm::distance(from, coins[i]);
        if (d <= best) {
            index = static_cast<int>(i);
            best = d;
        }
    }
    return index;
}

std::string wholeNumber(float v) {
    const double r = std::round(static_cast<double>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", r == 0.0 ? 0.0 : r);  // no "-0"
    return buf;
}

std::string remainingTimeText(float timeLeft) { return "0:" + wholeNumber(timeLeft) + ":16"; }

std::string floatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

float countStep(float current, float initial, float desired, float speed, float dt) {
    if (current == desired) return current;
    if (initial < desired) return std::min(desired, current + speed * dt * (desired - initial));
    return std::max(desired, current - speed * dt * (initial - desired));
}

}  // namespace game
