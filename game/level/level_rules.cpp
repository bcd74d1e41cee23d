#include "game/level/level_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/vehicle/guide_line.h"

namespace game {

bool coinStarEarned(int coinsCollected, int coinsCounted) {
    return static_cast<float>(coinsCounted) / kCoinStarDivisor <= static_cast<float>(coinsCollected);
}

bool timeStarEarned(float timeLeft, float timeLimit) { return timeLeft >= timeLimit / kTimeStarDivisor; }

int starRating(int coinsCollected, int coinsCounted, float timeLeft, float timeLimit) {
    return 1 + (coinStarEarned(coinsCollected, coinsCounted) ? 1 : 0) + (timeStarEarned(timeLeft, timeLimit) ? 1 : 0);
}

// Both thresholds are found by asking the rules themselves, so that what a player is told can
// never drift from what the completion pays.
int coinsForCoinStar(int coinsCounted) {
    int n = 0;
    while (n < coinsCounted && !coinStarEarned(n, coinsCounted)) ++n;
    return n;
}

int secondsForTimeStar(float timeLimit) {
    if (!(timeLimit > 0.0f) || timeLimit > 1e6f) return 0;  // no limit, or none a clock could show
    int s = static_cast<int>(std::floor(timeLimit / kTimeStarDivisor));
    while (!timeStarEarned(static_cast<float>(s), timeLimit)) ++s;
    return s;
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

Placement respawnPlacement(vec3 coin, std::span<const vec3> line) {
    if (line.empty()) return {coin, eng::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    // The stretch of road the coin belongs to, then the point of it straight under the coin: seen
    // from above, so that a coin over a climb does not slide the car along it.
    const eng::LinePlace road = eng::nearestOnLine(line, coin);
    const size_t first = road.segment > 0 ? road.segment - 1 : 0;
    const size_t last = std::min(line.size() - 1, road.segment + 2);
    std::vector<vec3> flat;
    for (size_t i = first; i <= last; ++i) flat.push_back({line[i].x, 0.0f, line[i].z});
    eng::LinePlace under = eng::nearestOnLine(flat, {coin.x, 0.0f, coin.z});
    under.segment += first;
    const vec3 d = eng::directionOnLine(line, under);
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    return {vec3(under.point.x, coin.y, under.point.z), eng::eulerDegrees({pitch, yaw, 0.0f})};
}

std::string wholeNumber(float v) {
    const double r = std::round(static_cast<double>(v));
    // The timer shows one every frame: whole numbers go the short way, not through printf.
    if (std::abs(r) < 1e15) return std::to_string(r == 0.0 ? 0LL : static_cast<long long>(r));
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
