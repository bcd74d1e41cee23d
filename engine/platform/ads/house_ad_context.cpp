/*
 * Decides how each house load turns out. fill() checks the ad unit, then the creatives, then a
 * seeded draw, and a load that fails any of them leaves the creative rotation where it was. Direct
 * nextCreative() calls move the same rotation, so the order of all calls, together with the seed,
 * fixes what is served.
 */
#include "engine/platform/ads/house_ad_context.h"

#include <cmath>

namespace eng {

std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double unitDraw(std::uint64_t& state) {
    // The top 53 bits fit a double exactly, so the largest draw is 1 - 2^-53: a fill rate of 1
    // always fills and 0 never does.
    return static_cast<double>(nextRandom(state) >> 11) * 0x1.0p-53;
}

std::string pacingMessage(const AdPacing& pacing) {
    const PacingVerdict v = pacing.verdict();
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(v.secondsLeft))) + " s";
    if (v.hold == PacingHold::Grace) return "no fill: new player's grace period, first ad in " + seconds;
    return "no fill: frequency cap, next ad in " + seconds;
}

void PendingLoad::start(double delay) {
    if (active) return;
    active = true;
    remaining = delay;
}

bool PendingLoad::advance(double realSeconds) {
    if (!active) return false;
    remaining -= realSeconds;
    // The arguments look swapped because `remaining` counts down to 0. A zero delay thus completes
    // on the next advance, not inside start().
    if (!timeReached(0.0, remaining)) return false;
    active = false;
    return true;
}

HouseAdContext::HouseAdContext(AdSettings settings, HouseAdStage& stage, Log& log, std::uint64_t seed)
    : settings(std::move(settings)), stage(stage), log(log), events(log), rng_(seed) {}

bool HouseAdContext::drawFill(double fillRate) {
    return unitDraw(rng_) < fillRate;
}

std::optional<HouseCreative> HouseAdContext::nextCreative() {
    if (settings.creatives.empty()) return std::nullopt;
    // The empty check above also keeps this modulo from dividing by zero.
    const HouseCreative& c = settings.creatives[nextCreative_ % settings.creatives.size()];
    ++nextCreative_;
    return c;
}

HouseFill HouseAdContext::fill(const std::string& adUnitId, const std::string& servedId, double fillRate) {
    if (adUnitId.empty() || adUnitId != servedId)
        return {std::nullopt, "unknown ad unit '" + adUnitId + "'"};
    if (settings.creatives.empty()) return {std::nullopt, "no fill: there are no house ads"};
    if (!drawFill(fillRate)) return {std::nullopt, "no fill for ad unit '" + adUnitId + "'"};
    return {nextCreative(), {}};
}

}  // namespace eng
