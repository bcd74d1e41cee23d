// The limiter on the master bus: a look-ahead peak limiter that keeps the mix under full scale
// without clipping it. Owned by the Mixer, which runs it over every rendered block under its lock;
// process() allocates nothing and costs a few operations per frame.
//
// How it holds the ceiling: each frame asks for the gain that would bring it to the ceiling; the
// lowest such gain over the hold window is held, released slowly when it rises, and averaged over
// the look-ahead window, while the audio itself is delayed by that window. Every frame thus meets a
// gain that has already ramped down to what it needs (the attack is the look-ahead), so no frame
// passes the ceiling and the waveform is scaled, never flattened. Both channels get the same gain,
// so the stereo image stays put. A mix that stays under the ceiling passes bit for bit, only delayed.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

struct LimiterDef {
    float ceilingDecibels = 0.0f;     // decibels of full scale that no frame may pass; -20..0
    float lookAheadSeconds = 0.0015f; // delay of the output and length of the attack ramp; 0..0.02, 0 attacks at once
    float holdSeconds = 0.005f;       // how long a reduction is held before it releases; 0..0.1
    float releaseSeconds = 0.12f;     // time constant of the gain's return to unity; 0.001..2
};

class PeakLimiter {
public:
    // `def` is checked here: values outside their ranges are taken at the nearest end.
    PeakLimiter(const LimiterDef& def, int sampleRate);

    // Limits `frames` stereo frames (left, right interleaved) in place: what comes out is what went
    // in latencyFrames() earlier, scaled by the gain.
    void process(float* stereoInterleaved, int frames);
    // Forgets the signal: silence in the delay and unity gain, as when freshly made.
    void reset();

    int latencyFrames() const { return window_ - 1; }  // frames of delay, 0 without look-ahead
    float ceiling() const { return ceiling_; }         // linear, a hair under the ceiling asked for
    // The reduction applied to the last frame processed, in decibels (0 when not limiting, negative otherwise).
    float gainReductionDecibels() const;

private:
    struct Held {
        std::uint64_t frame;
        float gain;
    };

    int window_;     // look-ahead window in frames, at least 1
    int holdFrames_; // at least window_
    float ceiling_;
    double releaseKeep_;  // share of the released gain's distance to its target kept per frame
    std::vector<float> delay_;   // stereo ring of window_ frames
    std::vector<Held> held_;     // ring of holdFrames_: increasing gains, the window's lowest first
    std::size_t heldHead_ = 0, heldCount_ = 0;
    std::vector<double> ramp_;   // ring of window_ released gains, averaged into the applied gain
    double rampSum_ = 0.0;
    double released_ = 1.0;  // double: in float the slow climb back to unity stalls a little short of it
    float applied_ = 1.0f;
    std::uint64_t frame_ = 0;
    std::size_t slot_ = 0;  // frame_ modulo window_: where this frame goes into the rings
};

}  // namespace eng
