// The primary ad network's rewarded video: a full-screen video that pays a reward when watched to
// the end. One shared instance per network (PrimaryAdNetwork::rewardedVideo), owned by it; main
// thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/ads/ad_event.h"
#include "engine/platform/ads/ad_types.h"

namespace eng {

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;

    // Starts fetching a video for `adUnitId`; a load asked for while one is under way joins it.
    virtual void load(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    // Plays the loaded video and uses it up; without a loaded video nothing is shown.
    virtual void show() = 0;

    // Events, raised only from the network's frame hook on the main thread, never inside the call
    // that caused them. A showing raises opening, started, then rewarded when watched to the end,
    // then closed. Several subscribers may listen to each.
    SubscriptionId onLoaded(std::function<void()> handler);
    SubscriptionId onFailedToLoad(std::function<void(const std::string& message)> handler);
    SubscriptionId onOpening(std::function<void()> handler);
    SubscriptionId onStarted(std::function<void()> handler);
    SubscriptionId onRewarded(std::function<void(const AdReward& reward)> handler);
    SubscriptionId onClosed(std::function<void()> handler);
    bool unsubscribe(SubscriptionId id);

protected:
    // Tells an implementation of each new subscription, by event name ("loaded", "failedToLoad",
    // "opening", "started", "rewarded", "closed").
    virtual void subscribed(const char* /*event*/) {}

    AdEvent<> loaded_;
    AdEvent<std::string> failedToLoad_;
    AdEvent<> opening_;
    AdEvent<> started_;
    AdEvent<AdReward> rewarded_;
    AdEvent<> closed_;

private:
    SubscriptionId lastId_ = 0;
};

}  // namespace eng
