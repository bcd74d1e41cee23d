/*
 * Packs car samples into a bit stream and unpacks them. quantise turns floats into integers,
 * encodeSamples stores how far each integer lies from a prediction, and decodeSamples repeats the
 * same prediction to add the difference back. Both sides must therefore keep the same integer
 * order, the same two-sample history and the same flag order. Pose values come back rounded to
 * their step, while the inputs come back bit for bit.
 */
#include "game/ghost/run_record.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/time.h"

namespace game {

namespace {

// Rounds to the nearest step: 1.234 m in steps of 0.005 is 246.8, stored as 247. The clamp comes
// before the cast because converting a double outside int32_t's range is undefined.
int32_t toUnits(float v, float step) {
    const double u = std::round(double(v) / step);
    return static_cast<int32_t>(std::clamp(u, -2.0e9, 2.0e9));
}

// Fills each byte from its top bit down. used_ counts the bits taken in the last byte, and 0 means
// the next bit needs a new byte; the unused tail stays zero.
class BitWriter {
public:
    void bit(bool b) {
        if (used_ == 0) bytes_.push_back(0);
        if (b) bytes_.back() |= uint8_t(0x80u >> used_);
        used_ = (used_ + 1) & 7;
    }
    void bits(uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) bit((v >> i) & 1u);
    }
    // Exp-Golomb of order 0 of the zigzag of `v`: 0 is "1", ±1 is "01x", and so on.
    void signedCode(int64_t v) {
        // Zigzag maps 0, -1, 1, -2, 2 to 0, 1, 2, 3, 4, so small differences of either sign get
        // short codes. For -2, z is 3 and x is 4, binary 100 with width 3: two zeros, then 100,
        // five bits in all.
        const uint64_t z = (uint64_t(v) << 1) ^ uint64_t(v >> 63);
        const uint64_t x = z + 1;
        const int width = 64 - std::countl_zero(x);
        for (int i = 1; i < width; ++i) bit(false);
        for (int i = width - 1; i >= 0; --i) bit((x >> i) & 1u);
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
    int used_ = 0;
};

// Reads bits in BitWriter's order. Running past the end yields false and clears ok_ for good, so
// callers may read on and check ok() afterwards.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> b) : bytes_(b) {}
    bool ok() const { return ok_; }
    bool bit() {
        if (pos_ >= bytes_.size() * 8) {
            ok_ = false;
            return false;
        }
        const bool b = (bytes_[pos_ >> 3] >> (7 - (pos_ & 7))) & 1u;
        ++pos_;
        return b;
    }
    uint32_t bits(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 1) | uint32_t(bit());
        return v;
    }
    int64_t signedCode() {
        int zeros = 0;
        while (ok_ && !bit()) {
            // No encoder writes a residual of more than 33 bits: a longer run is damage.
            if (++zeros > 40) ok_ = false;
        }
        if (!ok_) return 0;
        // The loop above has already consumed the leading 1, so x starts with it. For 00100, zeros
        // is 2, x grows 1, 2, 4, z is 3, and undoing the zigzag gives -2.
        uint64_t x = 1;
        for (int i = 0; i < zeros; ++i) x = (x << 1) | uint64_t(bit());
        const uint64_t z = x - 1;
        return int64_t(z >> 1) ^ -int64_t(z & 1u);
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// The integers of a sample, in stream order, predicted as a group.
constexpr int kInts = 3 + 4 + 1 + 4;
// This order is part of the stored format, and setInts must undo it index for index.
std::array<int32_t, kInts> ints(const QuantSample& s) {
    return {s.position[0], s.position[1], s.position[2], s.rotation[0], s.rotation[1], s.rotation[2],
            s.rotation[3], s.steer,       s.spin[0],     s.spin[1],     s.spin[2],     s.spin[3]};
}
void setInts(QuantSample& s, const std::array<int32_t, kInts>& v) {
    for (int i = 0; i < 3; ++i) s.position[i] = v[i];
    for (int i = 0; i < 4; ++i) s.rotation[i] = v[3 + i];
    s.steer = v[7];
    for (int i = 0; i < 4; ++i) s.spin[i] = v[8 + i];
}
// a is the last sample and b the one before it. After 100 and 103 the guess is 106; with one
// sample it is that sample's value, with none it is 0. The sum is 64-bit because doubling an
// int32_t can overflow.
int64_t guess(const std::array<int32_t, kInts>* a, const std::array<int32_t, kInts>* b, int i) {
    if (!a) return 0;
    if (!b) return (*a)[i];
    return 2 * int64_t((*a)[i]) - (*b)[i];
}

}  // namespace

QuantSample quantise(const RunSample& s, const QuantSample* previous) {
    QuantSample q;
    for (int i = 0; i < 3; ++i) q.position[i] = toUnits(s.position[i], kPositionStep);
    // q and -q are one rotation: stay on the side of the last sample so that the differences stay small.
    eng::quat r = s.rotation;
    if (previous) {
        // Only the sign of the dot product matters, so the previous rotation can stay in its
        // scaled units.
        const float dot = r.w * previous->rotation[0] + r.x * previous->rotation[1] + r.y * previous->rotation[2] +
                          r.z * previous->rotation[3];
        if (dot < 0.0f) r = -r;
    }
    q.rotation = {toUnits(r.w, 1.0f / kRotationScale), toUnits(r.x, 1.0f / kRotationScale),
                  toUnits(r.y, 1.0f / kRotationScale), toUnits(r.z, 1.0f / kRotationScale)};
    q.steer = toUnits(s.steerDeg, kSteerStep);
    for (int i = 0; i < 4; ++i) q.spin[i] = toUnits(s.spin[i], kSpinStep);
    q.boost = s.boost;
    q.input = {std::bit_cast<uint32_t>(s.input.throttle), std::bit_cast<uint32_t>(s.input.steer),
               std::bit_cast<uint32_t>(s.input.steerKeys)};
    q.handbrake = s.input.handbrake;
    q.inputBoost = s.input.boost;
    return q;
}

RunSample dequantise(const QuantSample& q) {
    RunSample s;
    for (int i = 0; i < 3; ++i) s.position[i] = float(q.position[i]) * kPositionStep;
    const eng::quat r(float(q.rotation[0]) / kRotationScale, float(q.rotation[1]) / kRotationScale,
                      float(q.rotation[2]) / kRotationScale, float(q.rotation[3]) / kRotationScale);
    // Rounding leaves the length slightly off 1, so it is restored here; a near-zero quaternion
    // cannot be normalised and becomes the identity.
    const float len = glm::length(r);
    s.rotation = len > 1e-6f ? r / len : eng::quat(1.0f, 0.0f, 0.0f, 0.0f);
    s.steerDeg = float(q.steer) * kSteerStep;
    for (int i = 0; i < 4; ++i) s.spin[i] = float(q.spin[i]) * kSpinStep;
    s.boost = q.boost;
    s.input.throttle = std::bit_cast<float>(q.input[0]);
    s.input.steer = std::bit_cast<float>(q.input[1]);
    s.input.steerKeys = std::bit_cast<float>(q.input[2]);
    s.input.handbrake = q.handbrake;
    s.input.boost = q.inputBoost;
    return s;
}

std::vector<uint8_t> encodeSamples(std::span<const QuantSample> samples) {
    BitWriter w;
    std::array<int32_t, kInts> a{}, b{};
    for (size_t n = 0; n < samples.size(); ++n) {
        const QuantSample& s = samples[n];
        const auto v = ints(s);
        for (int i = 0; i < kInts; ++i) w.signedCode(int64_t(v[i]) - guess(n > 0 ? &a : nullptr, n > 1 ? &b : nullptr, i));
        w.bit(s.boost);
        w.bit(s.handbrake);
        w.bit(s.inputBoost);
        for (int i = 0; i < 3; ++i) {
            // The first sample has nothing to compare with and writes all three inputs in full.
            // Comparing bits, not floats, keeps even 0.0 and -0.0 apart.
            const bool same = n > 0 && samples[n - 1].input[i] == s.input[i];
            w.bit(same);
            if (!same) w.bits(s.input[i], 32);
        }
        // b must take the old a before a is overwritten, or the guess would lose its slope.
        b = a;
        a = v;
    }
    return w.take();
}

std::optional<std::vector<QuantSample>> decodeSamples(std::span<const uint8_t> bytes, size_t count) {
    // Every sample takes at least kInts + 6 bits: a count the bytes cannot hold is refused before
    // anything is allocated for it.
    if (count > bytes.size() * 8 / (kInts + 6)) return std::nullopt;
    BitReader r(bytes);
    std::vector<QuantSample> out;
    out.reserve(count);
    std::array<int32_t, kInts> a{}, b{};
    for (size_t n = 0; n < count && r.ok(); ++n) {
        std::array<int32_t, kInts> v{};
        for (int i = 0; i < kInts; ++i) {
            const int64_t x = r.signedCode() + guess(n > 0 ? &a : nullptr, n > 1 ? &b : nullptr, i);
            // Damaged bits can decode to a value no int32_t holds, so the range is checked before
            // narrowing.
            if (x < INT32_MIN || x > INT32_MAX) return std::nullopt;
            v[i] = int32_t(x);
        }
        QuantSample s;
        setInts(s, v);
        s.boost = r.bit();
        s.handbrake = r.bit();
        s.inputBoost = r.bit();
        // An unchanged mark in the first sample has no predecessor and reads as 0.
        for (int i = 0; i < 3; ++i) s.input[i] = r.bit() ? (n > 0 ? out.back().input[i] : 0u) : r.bits(32);
        out.push_back(s);
        b = a;
        a = v;
    }
    // The loop tests the reader only between samples, so a stream that ends inside the last one is
    // caught here.
    if (!r.ok()) return std::nullopt;
    return out;
}

float RunRecord::seconds() const { return float(finishStep) * eng::Time::kFixedDeltaTime; }

}  // namespace game
