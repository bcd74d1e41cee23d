// The video ad network: full-screen video ads on named placements, with a result per showing.
// Owned by the AdNetworks service, which pumps it once per frame. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/ads/ad_types.h"

namespace eng {

class VideoAdNetwork {
public:
    virtual ~VideoAdNetwork() = default;

    // Starts the network for `gameId`; `testMode` asks for test ads. A second call does nothing.
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    // Whether a video is ready on the default placement.
    virtual bool isReady() const = 0;
    // Plays a video on `placementId` and reports how the showing ended through `onResult`, from the
    // frame hook (never inside this call): Failed at once when no video is ready.
    virtual void show(const std::string& placementId, std::function<void(ShowResult)> onResult) = 0;

    // The frame hook, called by AdNetworks at the start of every frame with the frame's length in
    // seconds of real time: advances loads and delivers every result owed since the last call.
    virtual void pump(float realSeconds) = 0;
};

}  // namespace eng
