/*
 * Filters rumble requests and hands on to the output only those that would be felt.
 */
#include "engine/platform/rumble.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace eng {

namespace {
// std::clamp returns NaN unchanged, so non-finite strengths become 0 first; infinity therefore
// gives 0, not 1.
float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

Rumble& Rumble::in(Engine& engine) {
    if (auto* r = engine.find<Rumble>()) return *r;
    return engine.provide(std::make_unique<Rumble>());
}

void Rumble::pulse(RumblePulse p) {
    if (!enabled_ || !output_) return;
    p.low = unit(p.low);
    p.high = unit(p.high);
    p.seconds = std::isfinite(p.seconds) ? std::clamp(p.seconds, 0.0f, 2.0f) : 0.0f;
    if (p.seconds <= 0.0f || (p.low <= 0.0f && p.high <= 0.0f)) return;
    output_->rumble(p);
}

}  // namespace eng
