// The settings of the ad networks, read from assets/ads/networks.json: the ad unit ids, the video
// network's game id, and how the house networks load, fill and play. Loaded once when the
// AdNetworks service is made; a plain value afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/ads/ad_types.h"

namespace eng {

class Log;

// A house ad: the game promoting its own cars and levels.
struct HouseCreative {
    std::string title;  // "Try the Volt GT"
    std::string body;   // "1500$ in the garage"
};

// The defaults are what a missing or malformed file leaves: no ad unit, so every load fails and the
// game goes on without ads.
struct AdSettings {
    std::string bannerId;          // ad unit of both banners
    std::string interstitialId;    // ad unit of the interstitial
    std::string rewardedId;        // ad unit of the primary network's rewarded video
    std::string videoGameId;       // the video network's game id
    float primaryLoadDelay = 1.0f; // seconds of real time a primary network load takes
    double primaryFillRate = 1.0;  // share of primary network loads that get an ad, 0..1
    float bannerRefresh = 30.0f;   // seconds of real time a shown banner keeps its ad; 0 keeps it for good
    float interstitialCloseAfter = 1.0f;  // seconds of real time before an interstitial can be closed
    AdReward reward{"coins", 50.0};       // what the primary network's rewarded video pays
    float videoLoadDelay = 2.0f;   // seconds of real time the video network takes to get a video ready
    double videoFillRate = 1.0;    // share of video network loads that get a video, 0..1
    float videoLength = 15.0f;     // seconds of real time a video plays, on both networks
    float skipAfter = 5.0f;        // seconds of real time of playing before a video can be skipped
    std::uint64_t seed = 1;        // seed of the fill draws, so that a run repeats exactly
    // The pacing of the interstitials and unrewarded videos of both house networks; rewarded
    // videos are never paced. The defaults are the store guidelines' pacing.
    float graceSeconds = 300.0f;  // seconds of play (every launch together) before the first; 0 for none
    float frequencyCap = 180.0f;  // seconds of play from one to the next; 0 is no cap
    bool bannersWhileDriving = false;  // whether banners are drawn over the driving view too
    // The video network's placements that pay a reward, and so are never capped.
    std::vector<std::string> rewardedPlacements{"rewardedVideo"};
    std::vector<HouseCreative> creatives;  // shown in turn; none means nothing ever fills
};

inline constexpr std::string_view kAdSettingsFile = "ads/networks.json";  // under the assets folder

// Reads the settings at `path`. A file that cannot be read or parsed, or that holds an unknown key,
// a value of the wrong type or out of range, is one error line in `log` naming the path and the JSON
// location, and the defaults are returned whole. Keys left out keep their defaults.
AdSettings loadAdSettings(const std::string& path, Log& log);
// The same for a document already in memory; `source` names it in the error line.
AdSettings parseAdSettings(std::string_view text, const std::string& source, Log& log);

}  // namespace eng
