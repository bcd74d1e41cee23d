/*
 * Runs queued ad deliveries in a batch, logging standard exceptions.
 */
#include "engine/platform/ads/ad_event_queue.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace eng {

void AdEventQueue::deliver() {
    std::vector<std::function<void()>> due;
    // Swapping first leaves `pending_` free to grow while the batch is being walked.
    due.swap(pending_);
    for (auto& delivery : due) {
        try {
            delivery();
        } catch (const std::exception& e) {
            log_.error(std::string("ads: an ad event handler failed: ") + e.what());
        }
    }
}

}  // namespace eng
