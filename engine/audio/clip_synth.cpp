#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace eng {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kPeak = 0.99f;              // the loudest a clip may be
constexpr double kOneShotTail = 0.02;       // seconds after the last release, for filter ring-out
constexpr double kEndFade = 0.005;          // seconds of fade that ends a one-shot without a click
constexpr int kSweepBlock = 32;             // frames between filter updates of a sweep

// Corrects the jump of a naive saw or square so that it does not alias (polynomial band-limited step).
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double half(double phase) { return phase < 0.5 ? phase + 0.5 : phase - 0.5; }  // phase + 0.5 wrapped, phase in [0, 1)
double quarter(double phase) { return phase < 0.75 ? phase + 0.25 : phase - 0.75; }

// One period of each waveform at `phase` 0..1, shaped so that sine, saw and triangle start at 0.
double oscillator(Waveform w, double phase, double dt) {
    switch (w) {
        case Waveform::Sine: return std::sin(kTwoPi * phase);
        case Waveform::Saw: {
            const double t = half(phase);
            return 2.0 * t - 1.0 - polyBlep(t, dt);
        }
        case Waveform::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            return v + polyBlep(phase, dt) - polyBlep(half(phase), dt);
        }
        case Waveform::Triangle: return 4.0 * std::abs(quarter(phase) - 0.5) - 1.0;
        case Waveform::Noise: return 0.0;
    }
    return 0.0;
}

// White noise as a pure function of the frame, so that a loop's noise repeats exactly.
float noiseAt(unsigned seed, std::uint64_t frame) {
    std::uint32_t x = static_cast<std::uint32_t>(frame) * 0x9E3779B1u ^ (seed + 1u) * 0x85EBCA77u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    return static_cast<float>(x >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// A second-order filter with a Butterworth response (the common "cookbook" form).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void tune(double cutoff, bool highpass) {
        const double w = kTwoPi * std::min(cutoff, 0.45 * kMixerRate) / kMixerRate;
        const double alpha = std::sin(w) / std::numbers::sqrt2;  // Q of 1/sqrt(2): no peak at the cutoff
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        if (highpass) {
            b0 = (1.0 + c) / 2.0 / a0;
            b1 = -(1.0 + c) / a0;
        } else {
            b0 = (1.0 - c) / 2.0 / a0;
            b1 = (1.0 - c) / a0;
        }
        b2 = b0;
        a1 = -2.0 * c / a0;
        a2 = (1.0 - alpha) / a0;
    }
    float step(float x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }
};

// Filters `buf` in place; a loop's filter first runs once around it so that it starts in the
// state in which it ends, and the join stays seamless.
void filterLayer(std::vector<float>& buf, const RecipeLayer& layer, bool loop) {
    const auto pass = [&](double cutoff, double cutoffTo, bool highpass) {
        Biquad f;
        f.tune(cutoff, highpass);
        if (loop)
            for (float s : buf) f.step(s);
        const bool sweep = cutoffTo > 0.0;
        const double n = static_cast<double>(buf.size());
        for (size_t i = 0; i < buf.size(); ++i) {
            if (sweep && i % kSweepBlock == 0) f.tune(cutoff * std::pow(cutoffTo / cutoff, i / n), highpass);
            buf[i] = f.step(buf[i]);
        }
    };
    if (layer.highpass > 0.0f) pass(layer.highpass, 0.0, true);
    if (layer.lowpass > 0.0f) pass(layer.lowpass, layer.lowpassTo, false);
}

struct Timing {
    double secondsPerBeat;
    double loopSeconds;  // 0 when the clip does not loop
    int loopFrames;

    // In a loop, a whole number of cycles per loop, so that the phase at the end is the phase at the start.
    double tune(double hz) const {
        if (loopSeconds <= 0.0) return hz;
        return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds;
    }
};

void renderNote(std::vector<float>& buf, const RecipeLayer& layer, const RecipeNote& note, const Timing& timing,
                unsigned seed) {
    // Whole frames for the start and the release, so that a note as long as its loop ends on the loop's last frame.
    const int first = static_cast<int>(std::lround(note.start * timing.secondsPerBeat * kMixerRate));
    const int off = static_cast<int>(std::lround((note.start + note.length) * timing.secondsPerBeat * kMixerRate));
    const double noteOff = static_cast<double>(off - first) / kMixerRate;
    const int count = off - first + static_cast<int>(std::ceil(layer.env.release * kMixerRate));
    const int last = std::min(first + count, static_cast<int>(buf.size()));

    // Each pitch of the note gets one oscillator, or two spread by `detune` for a wider sound.
    std::vector<double> rates;
    const double spread = layer.detune > 0.0f ? std::exp2(layer.detune / 2400.0) : 1.0;
    for (float hz : note.frequencies) {
        if (layer.detune > 0.0f) {
            rates.push_back(timing.tune(hz * spread) / kMixerRate);
            rates.push_back(timing.tune(hz / spread) / kMixerRate);
        } else {
            rates.push_back(timing.tune(hz) / kMixerRate);
        }
    }
    std::vector<double> phases(rates.size(), 0.0);
    const double voiceGain = note.gain / static_cast<double>(layer.detune > 0.0f ? 2 : 1);
    const double tremoloRate = timing.tune(layer.tremoloRate);

    for (int frame = std::max(first, 0); frame < last; ++frame) {
        const double t = static_cast<double>(frame - first) / kMixerRate;
        const double env = envelopeLevel(layer.env, t, noteOff);
        // Nothing more sounds once released, or once decayed to a zero sustain (a drum hit, a pluck).
        if (env <= 0.0 && (t >= noteOff || (layer.env.sustain <= 0.0f && t >= layer.env.attack + layer.env.decay)))
            break;
        double value = 0.0;
        if (layer.osc == Waveform::Noise) {
            const std::uint64_t at = timing.loopFrames > 0 ? static_cast<std::uint64_t>(frame % timing.loopFrames)
                                                           : static_cast<std::uint64_t>(frame);
            value = noiseAt(seed, at);
        } else {
            const double bend = note.slide != 0.0f && noteOff > 0.0
                                    ? std::exp2(note.slide * std::min(t / noteOff, 1.0) / 12.0)
                                    : 1.0;
            for (size_t o = 0; o < rates.size(); ++o) {
                const double dt = std::min(rates[o] * bend, 0.49);
                value += oscillator(layer.osc, phases[o], dt);
                phases[o] += dt;
                if (phases[o] >= 1.0) phases[o] -= 1.0;
            }
        }
        double tremolo = 1.0;
        if (layer.tremoloDepth > 0.0f && tremoloRate > 0.0) {
            const double at = static_cast<double>(frame) / kMixerRate;
            tremolo = 1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * tremoloRate * at));
        }
        buf[static_cast<size_t>(frame)] += static_cast<float>(value * env * voiceGain * tremolo);
    }
}

double lastSecond(const ClipRecipe& recipe) {
    double last = 0.0;
    for (const RecipeLayer& layer : recipe.layers)
        for (const RecipeNote& n : layer.notes)
            last = std::max(last, (n.start + n.length) * recipe.secondsPerBeat() + layer.env.release);
    return last;
}

}  // namespace

float envelopeLevel(const Envelope& env, double t, double noteOff) {
    const auto held = [&](double at) {
        if (env.attack > 0.0f && at < env.attack) return at / env.attack;
        const double d = at - env.attack;
        if (env.decay > 0.0f && d < env.decay) {
            const double rest = 1.0 - d / env.decay;
            return env.sustain + (1.0 - env.sustain) * rest * rest;
        }
        return static_cast<double>(env.sustain);
    };
    if (t < 0.0) return 0.0f;
    if (t < noteOff) return static_cast<float>(held(t));
    if (env.release <= 0.0f) return 0.0f;
    const double x = (t - noteOff) / env.release;
    if (x >= 1.0) return 0.0f;
    return static_cast<float>(held(noteOff) * (1.0 - x) * (1.0 - x));
}

int clipFrameCount(const ClipRecipe& recipe) {
    const double clipSeconds = recipe.length > 0.0 ? recipe.length * recipe.secondsPerBeat() : lastSecond(recipe) + kOneShotTail;
    return std::max(1, static_cast<int>(std::lround(clipSeconds * kMixerRate)));
}

AudioClip synthesiseClip(std::string name, const ClipRecipe& recipe) {
    const double spb = recipe.secondsPerBeat();
    const double soundSeconds = lastSecond(recipe);
    const int clipFrames = clipFrameCount(recipe);
    const int renderFrames =
        recipe.loop ? std::max(clipFrames, static_cast<int>(std::ceil(soundSeconds * kMixerRate)) + 1) : clipFrames;
    const Timing timing{spb, recipe.loop ? static_cast<double>(clipFrames) / kMixerRate : 0.0,
                        recipe.loop ? clipFrames : 0};

    AudioClip clip;
    clip.name = std::move(name);
    clip.seamless = recipe.loop;
    clip.samples.assign(static_cast<size_t>(clipFrames), 0.0f);
    std::vector<float> layerBuf;
    for (const RecipeLayer& layer : recipe.layers) {
        layerBuf.assign(static_cast<size_t>(renderFrames), 0.0f);
        for (const RecipeNote& note : layer.notes) renderNote(layerBuf, layer, note, timing, recipe.seed);
        if (recipe.loop) {
            for (size_t i = static_cast<size_t>(clipFrames); i < layerBuf.size(); ++i)
                layerBuf[i % static_cast<size_t>(clipFrames)] += layerBuf[i];
            layerBuf.resize(static_cast<size_t>(clipFrames));
        }
        filterLayer(layerBuf, layer, recipe.loop);
        for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] += layerBuf[i] * layer.gain;
    }

    if (!recipe.loop) {
        const int fade = std::min(clipFrames, static_cast<int>(kEndFade * kMixerRate));
        for (int i = 0; i < fade; ++i) clip.samples[static_cast<size_t>(clipFrames - 1 - i)] *= static_cast<float>(i) / fade;
    }
    float peak = 0.0f;
    for (float& s : clip.samples) {
        s *= recipe.gain;
        peak = std::max(peak, std::abs(s));
    }
    if (peak > kPeak)
        for (float& s : clip.samples) s *= kPeak / peak;
    return clip;
}

}  // namespace eng
