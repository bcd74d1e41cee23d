/*
 * Registers handlers for three events under one id counter, so an id is unique within the object
 * and unsubscribe() needs no event name.
 */
#include "engine/platform/ads/interstitial_ad.h"

namespace eng {

SubscriptionId InterstitialAd::onLoaded(std::function<void()> handler) {
    loaded_.add(++lastId_, std::move(handler));
    subscribed("loaded");
    return lastId_;
}

SubscriptionId InterstitialAd::onFailedToLoad(std::function<void(const std::string&)> handler) {
    failedToLoad_.add(++lastId_, std::move(handler));
    subscribed("failedToLoad");
    return lastId_;
}

SubscriptionId InterstitialAd::onClosed(std::function<void()> handler) {
    closed_.add(++lastId_, std::move(handler));
    subscribed("closed");
    return lastId_;
}

// Stops at the first event that held the id; an unknown id is tried on all three.
bool InterstitialAd::unsubscribe(SubscriptionId id) {
    return loaded_.remove(id) || failedToLoad_.remove(id) || closed_.remove(id);
}

}  // namespace eng
