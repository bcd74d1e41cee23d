/*
 * Keeps the handlers of a rewarded video's six events, numbered from one shared counter. Each
 * registration stores its handler first and then passes the event's name to subscribed(), where an
 * implementation can note it.
 */
#include "engine/platform/ads/rewarded_video.h"

namespace eng {

SubscriptionId RewardedVideo::onLoaded(std::function<void()> handler) {
    // Incremented before use, so the first id is 1: a loaded handler followed by a closed handler
    // get 1 and 2.
    loaded_.add(++lastId_, std::move(handler));
    subscribed("loaded");
    return lastId_;
}

SubscriptionId RewardedVideo::onFailedToLoad(std::function<void(const std::string&)> handler) {
    failedToLoad_.add(++lastId_, std::move(handler));
    subscribed("failedToLoad");
    return lastId_;
}

SubscriptionId RewardedVideo::onOpening(std::function<void()> handler) {
    opening_.add(++lastId_, std::move(handler));
    subscribed("opening");
    return lastId_;
}

SubscriptionId RewardedVideo::onStarted(std::function<void()> handler) {
    started_.add(++lastId_, std::move(handler));
    subscribed("started");
    return lastId_;
}

SubscriptionId RewardedVideo::onRewarded(std::function<void(const AdReward&)> handler) {
    rewarded_.add(++lastId_, std::move(handler));
    subscribed("rewarded");
    return lastId_;
}

SubscriptionId RewardedVideo::onClosed(std::function<void()> handler) {
    closed_.add(++lastId_, std::move(handler));
    subscribed("closed");
    return lastId_;
}

// Ids are not reused across events, so at most one of these removals finds a match.
bool RewardedVideo::unsubscribe(SubscriptionId id) {
    return loaded_.remove(id) || failedToLoad_.remove(id) || opening_.remove(id) || started_.remove(id) ||
           rewarded_.remove(id) || closed_.remove(id);
}

}  // namespace eng
