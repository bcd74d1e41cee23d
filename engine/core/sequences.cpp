/*
 * Advances coroutines across frames. Each co_await lands in an await_transform overload, which
 * records on the promise what is being waited for and suspends; resume() later polls those records
 * and steps the coroutines whose wait is over. A coroutine is resumed only in step(), which
 * publishes the engine clock in a thread-local so that a wait can compute its deadline without a
 * reference to the engine. Handles in running_ own their coroutine frames and are destroyed by
 * hand.
 */
#include "engine/core/sequences.h"

#include "engine/core/async_operation.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

namespace {
thread_local const Time* tCurrentClock = nullptr;

// Puts back the previous clock, not null, so a sequence started from inside another leaves the
// outer one's clock in place.
struct ClockScope {
    const Time* saved;
    explicit ClockScope(const Time& t) : saved(tCurrentClock) { tCurrentClock = &t; }
    ~ClockScope() { tCurrentClock = saved; }
};
}  // namespace

const Time& Sequences::clock() {
    static const Time kIdle{};
    return tCurrentClock ? *tCurrentClock : kIdle;
}

std::suspend_always Sequence::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::GameTime;
    // The deadline is absolute: a 0.5 s wait begun at time 10.0 gives 10.5, and ready() passes in
    // the first frame at or beyond it.
    until = Sequences::clock().time + w.seconds;
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::RealTime;
    until = Sequences::clock().unscaledTime + w.seconds;
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    // ready() compares with a strict >, so a wait begun in frame 7 ends in frame 8 at the
    // earliest.
    frame = Sequences::clock().frameCount;
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    wait = WaitKind::Operation;
    operation = std::move(op);
    return {};
}

Sequences::~Sequences() { clear(); }

void Sequences::start(Component& owner, Sequence seq) {
    Running r{&owner, seq.release()};
    if (!r.handle) return;
    // A sequence that ends before its first wait was already destroyed by step() and never enters
    // the list.
    if (step(r)) running_.push_back(r);
}

void Sequences::stopAll(const Component& owner) {
    for (auto& r : running_) {
        if (r.owner != &owner || !r.handle) continue;
        r.handle.destroy();
        r.handle = {};
    }
    // While resume() is looping, entries are only emptied; erasing them would shift the indices it
    // walks.
    if (!resuming_) std::erase_if(running_, [](const Running& r) { return !r.handle; });
}

void Sequences::clear() {
    for (auto& r : running_)
        if (r.handle) r.handle.destroy();
    running_.clear();
}

bool Sequences::ready(const Sequence::promise_type& p) const {
    switch (p.wait) {
        case WaitKind::None: return true;
        case WaitKind::GameTime: return time_.time >= p.until;
        case WaitKind::RealTime: return time_.unscaledTime >= p.until;
        case WaitKind::Frame: return time_.frameCount > p.frame;
        case WaitKind::Operation: return !p.operation || p.operation->isDone();
    }
    return true;
}

bool Sequences::step(Running& r) {
    ClockScope scope(time_);
    auto& p = r.handle.promise();
    p.wait = WaitKind::None;
    p.operation.reset();
    r.handle.resume();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            log_.error(r.owner->gameObject().path() + " " + r.owner->className() + " sequence: " + e.what());
        }
    }
    if (r.handle.done() || p.error) {
        r.handle.destroy();
        return false;
    }
    return true;
}

void Sequences::resume() {
    // Sequences started while resuming are appended and looked at next frame; a resumed
    // sequence may stop others, so entries are re-checked by index.
    resuming_ = true;
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!running_[i].handle || !ready(running_[i].handle.promise())) continue;
        // Works on a copy, because the sequence may call start(), whose push_back can move the
        // vector's storage. The slot stays empty meanwhile, so a stopAll() from inside the
        // sequence cannot destroy the frame being executed.
        Running r = running_[i];
        running_[i].handle = {};
        if (step(r)) running_[i].handle = r.handle;
    }
    resuming_ = false;
    std::erase_if(running_, [](const Running& r) { return !r.handle; });
}

}  // namespace eng

