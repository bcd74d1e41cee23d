// A full-screen interstitial of the primary ad network: load, then show; the player closes it. One
// object serves any number of load-show rounds. Created and owned by its network
// (PrimaryAdNetwork::createInterstitial), which it does not outlive; main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/ads/ad_event.h"
#include "engine/platform/ads/ad_types.h"

namespace eng {

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual const std::string& adUnitId() const = 0;
    // Starts fetching an ad; a load asked for while one is under way joins it (one outcome event).
    // The outcome arrives as "loaded" or "failed to load" from the network's frame hook.
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Puts the loaded ad on the screen and uses it up; without a loaded ad nothing is shown.
    virtual void show() = 0;

    // Events, raised only from the network's frame hook on the main thread, never inside the call
    // that caused them. Several subscribers may listen to each.
    SubscriptionId onLoaded(std::function<void()> handler);
    SubscriptionId onFailedToLoad(std::function<void(const std::string& message)> handler);
    SubscriptionId onClosed(std::function<void()> handler);  // the player closed the ad
    // Whether `id` named a subscription of this object; it gets no further events.
    bool unsubscribe(SubscriptionId id);

protected:
    // Tells an implementation of each new subscription, by event name ("loaded", "failedToLoad", "closed").
    virtual void subscribed(const char* /*event*/) {}

    AdEvent<> loaded_;
    AdEvent<std::string> failedToLoad_;
    AdEvent<> closed_;

private:
    SubscriptionId lastId_ = 0;
};

}  // namespace eng
