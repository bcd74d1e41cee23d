/*
 * Keeps pending calls in a binary heap, earliest due first and ties in scheduling order.
 * Cancelling only marks an entry, since removing it from the middle would break the heap order;
 * service() drops marked entries as they surface. live_ counts the unmarked ones, so it can be
 * smaller than the heap.
 */
#include "engine/core/timed_calls.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

void TimedCalls::schedule(Component& target, const TimedCallDef& def, double now) {
    const ClassInfo* info = target.classInfo();
    const MethodInfo* m = info ? info->findMethod(def.method) : nullptr;
    if (!m) throw ContentError(target.className() + " has no invocable method '" + def.method + "'");
    if (m->arg != ArgKind::None) throw ContentError(target.className() + "." + def.method + " takes an argument and cannot be called by time");
    // A negative delay counts as 0. Scheduled at 12.0 with a delay of 1.5, the call is due at
    // 13.5.
    push({now + std::max(0.0f, def.delay), nextOrder_++, &target, m, def.repeatEvery, false});
    ++live_;
}

void TimedCalls::cancel(Component& target, std::string_view method) {
    for (auto& e : heap_)
        if (!e.cancelled && e.target == &target && e.method->name == method) {
            e.cancelled = true;
            --live_;
        }
}

void TimedCalls::cancelAll(Component& target) {
    for (auto& e : heap_)
        if (!e.cancelled && e.target == &target) {
            e.cancelled = true;
            --live_;
        }
}

bool TimedCalls::pending(const Component& target, std::string_view method) const {
    return std::any_of(heap_.begin(), heap_.end(), [&](const Entry& e) {
        return !e.cancelled && e.target == &target && e.method->name == method;
    });
}

void TimedCalls::clear() {
    heap_.clear();
    live_ = 0;
}

void TimedCalls::push(Entry e) {
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

TimedCalls::Entry TimedCalls::pop() {
    // Moves the earliest entry to the back, where it can be removed cheaply; the heap must not be
    // empty.
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    Entry e = heap_.back();
    heap_.pop_back();
    return e;
}

}  // namespace eng
