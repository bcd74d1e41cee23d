/*
 * Measures the time since the last recorded ad against the interval.
 */
#include "engine/platform/ads/ad_frequency_cap.h"

#include <algorithm>

#include "engine/platform/ads/house_ad_stage.h"

namespace eng {

AdFrequencyCap::AdFrequencyCap(float intervalSeconds, Clock clock)
    : interval_(std::max(intervalSeconds, 0.0f)), clock_(std::move(clock)) {}

bool AdFrequencyCap::allows() const {
    return interval_ <= 0.0f || !lastShown_ || timeReached(clock_() - *lastShown_, interval_);
}

void AdFrequencyCap::recordShown() { lastShown_ = clock_(); }

double AdFrequencyCap::secondsLeft() const {
    if (allows()) return 0.0;
    // Shown at 100 with interval 60, a clock of 130 leaves 30. The clock is read again after
    // allows(), hence the floor at 0.
    return std::max(0.0, *lastShown_ + interval_ - clock_());
}

}  // namespace eng
