// The frequency cap of the house ad networks: an ad the player did not ask for (an interstitial, an
// unrewarded video) shows at most once per interval of real time, across both house networks, as
// real networks pace their full-screen ads. Rewarded videos are never capped and do not count.
// Owned by the HouseAdStage that both house networks share; asked when an ad would load or show.
// Main thread only.
#pragma once

#include <functional>
#include <optional>

namespace eng {

class AdFrequencyCap {
public:
    // Seconds of real time, never going back. Real time because ads are shown, and the cap runs,
    // while the game's own time stands still.
    using Clock = std::function<double()>;

    // `intervalSeconds` of 0 (or less) is no cap.
    AdFrequencyCap(float intervalSeconds, Clock clock);

    // Whether an unrewarded ad may go on the screen now: none has yet, or the interval has passed.
    bool allows() const;
    void recordShown();           // an unrewarded ad went on the screen now
    double secondsLeft() const;   // of real time until allows(); 0 when it does
    float interval() const { return interval_; }

private:
    float interval_;
    Clock clock_;
    std::optional<double> lastShown_;  // real time of the last unrewarded ad
};

}  // namespace eng
