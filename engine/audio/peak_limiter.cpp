#include "engine/audio/peak_limiter.h"

#include "engine/audio/audio_levels.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Float rounding of gain × sample may land one step above the ceiling; this margin (under a
// millionth of full scale) keeps "never past the ceiling" exact.
constexpr float kRoundingMargin = 1.0f - 1.0f / (1 << 20);

float within(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }

}  // namespace

PeakLimiter::PeakLimiter(const LimiterDef& def, int sampleRate) {
    const float rate = static_cast<float>(std::max(sampleRate, 1));
    window_ = 1 + static_cast<int>(std::lround(within(def.lookAheadSeconds, 0.0f, 0.02f) * rate));
    holdFrames_ = std::max(window_, static_cast<int>(std::lround(within(def.holdSeconds, 0.0f, 0.1f) * rate)));
    ceiling_ = decibelsToGain(within(def.ceilingDecibels, -20.0f, 0.0f)) * kRoundingMargin;
    releaseKeep_ = std::exp(-1.0 / (static_cast<double>(within(def.releaseSeconds, 0.001f, 2.0f)) * rate));
    delay_.resize(2 * static_cast<std::size_t>(window_));
    held_.resize(static_cast<std::size_t>(holdFrames_));
    ramp_.resize(static_cast<std::size_t>(window_));
    reset();
}

void PeakLimiter::reset() {
    std::fill(delay_.begin(), delay_.end(), 0.0f);
    std::fill(ramp_.begin(), ramp_.end(), 1.0);
    rampSum_ = static_cast<double>(window_);
    heldHead_ = heldCount_ = 0;
    released_ = 1.0;
    applied_ = 1.0f;
    frame_ = 0;
    slot_ = 0;
}

float PeakLimiter::gainReductionDecibels() const { return applied_ >= 1.0f ? 0.0f : gainToDecibels(applied_); }

void PeakLimiter::process(float* io, int frames) {
    const std::size_t window = static_cast<std::size_t>(window_);
    const std::size_t capacity = held_.size();
    const auto wrap = [](std::size_t i, std::size_t n) { return i >= n ? i - n : i; };  // i < 2n; no division per frame
    const double perFrame = 1.0 / static_cast<double>(window);
    for (int f = 0; f < frames; ++f, ++frame_) {
        float* frame = io + 2 * static_cast<std::size_t>(f);
        // A sample that is not a finite number would poison the gain for good; it becomes silence.
        const float left = std::isfinite(frame[0]) ? frame[0] : 0.0f;
        const float right = std::isfinite(frame[1]) ? frame[1] : 0.0f;
        const float peak = std::max(std::abs(left), std::abs(right));
        const float wanted = peak > ceiling_ ? ceiling_ / peak : 1.0f;

        // The lowest wanted gain of the hold window: a ring of increasing gains, oldest first.
        while (heldCount_ > 0 && frame_ - held_[heldHead_].frame >= static_cast<std::uint64_t>(holdFrames_)) {
            heldHead_ = wrap(heldHead_ + 1, capacity);
            --heldCount_;
        }
        while (heldCount_ > 0 && held_[wrap(heldHead_ + heldCount_ - 1, capacity)].gain >= wanted) --heldCount_;
        held_[wrap(heldHead_ + heldCount_, capacity)] = {frame_, wanted};
        ++heldCount_;
        const double lowest = held_[heldHead_].gain;

        // Down at once, back up slowly; never above what the window holds.
        released_ = lowest < released_ ? lowest : std::min(lowest, lowest + (released_ - lowest) * releaseKeep_);
        if (lowest == 1.0 && released_ > 1.0 - 1e-7) released_ = 1.0;  // home: unity exactly, so quiet audio is untouched

        // The average over the look-ahead window ramps down ahead of each peak.
        const std::size_t slot = slot_;
        slot_ = wrap(slot_ + 1, window);
        rampSum_ += released_ - ramp_[slot];
        ramp_[slot] = released_;
        applied_ = std::min(1.0f, static_cast<float>(rampSum_ * perFrame));

        // In goes this frame, out comes the one window - 1 frames older.
        float* in = &delay_[2 * slot];
        in[0] = left;
        in[1] = right;
        const float* out = &delay_[2 * slot_];
        frame[0] = out[0] * applied_;
        frame[1] = out[1] * applied_;
    }
}

}  // namespace eng
