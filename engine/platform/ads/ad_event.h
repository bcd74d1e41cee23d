// One event of an ad object ("loaded", "closed", ...): the list of its subscribers. Owned by the ad
// object that raises it; emitted only while its network delivers queued events, on the main thread.
#pragma once

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/platform/ads/ad_types.h"

namespace eng {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Adds `handler` under `id`, chosen by the owner so that one id names one subscription across
    // all of an object's events. Every later emit calls it, in subscription order; an empty
    // handler is not kept.
    void add(SubscriptionId id, Handler handler) {
        if (handler) subscribers_.push_back({id, std::move(handler)});
    }
    // Whether `id` was subscribed here and is now removed.
    bool remove(SubscriptionId id) {
        for (auto it = subscribers_.begin(); it != subscribers_.end(); ++it) {
            if (it->id != id) continue;
            subscribers_.erase(it);
            return true;
        }
        return false;
    }
    // Calls the subscribers present when the emit began; a handler may subscribe or unsubscribe.
    // One handler that throws does not keep the others from their event: the first exception is
    // raised again once all have run (the network's queue logs it).
    void emit(const Args&... args) const {
        const auto snapshot = subscribers_;
        std::exception_ptr failure;
        for (const auto& s : snapshot) {
            try {
                s.handler(args...);
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
        if (failure) std::rethrow_exception(failure);
    }
    int subscriberCount() const { return static_cast<int>(subscribers_.size()); }

private:
    struct Subscriber {
        SubscriptionId id;
        Handler handler;
    };
    std::vector<Subscriber> subscribers_;
};

}  // namespace eng
