// What the ad objects of one house network share: the settings, the stage they put ads on, the
// queue of events owed to the game, and the seeded draws that decide each load. Owned by its house
// network. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/ads/ad_event_queue.h"
#include "engine/platform/ads/ad_settings.h"
#include "engine/platform/ads/house_ad_stage.h"

namespace eng {

class Log;

// The outcome of one house load: an ad, or the message the failure reports.
struct HouseFill {
    std::optional<HouseCreative> creative;
    std::string message;  // empty when filled
};

// A load under way, counted down in seconds of real time; a load asked for meanwhile joins it.
struct PendingLoad {
    bool active = false;
    double remaining = 0.0;  // seconds of real time

    void start(double delay);
    bool advance(double realSeconds);  // true in the call that completes it
};

class HouseAdContext {
public:
    HouseAdContext(AdSettings settings, HouseAdStage& stage, Log& log, std::uint64_t seed);

    // Decides a load for `adUnitId` on a network that serves `servedId`: an unknown ad unit, no
    // creatives, or a fill draw at or above `fillRate` fails; otherwise the next creative in turn.
    HouseFill fill(const std::string& adUnitId, const std::string& servedId, double fillRate);
    bool drawFill(double fillRate);             // one seeded draw
    std::optional<HouseCreative> nextCreative();  // the creatives in turn; none when there are none

    const AdSettings settings;
    HouseAdStage& stage;
    Log& log;
    AdEventQueue events;

private:
    std::uint64_t rng_;
    std::size_t nextCreative_ = 0;
};

// The failure message of a load the pacing refuses: "no fill: frequency cap, next ad in 42 s", or
// "no fill: new player's grace period, first ad in 240 s".
std::string pacingMessage(const AdPacing& pacing);

// The next number of the splitmix64 sequence at `state`, which it moves on.
std::uint64_t nextRandom(std::uint64_t& state);
// A draw in [0, 1) from `state`.
double unitDraw(std::uint64_t& state);

}  // namespace eng
