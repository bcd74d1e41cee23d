// Timed calls: a component's method run by name after a delay in game time.
// Owned by the engine context; serviced once per frame, after Update (see frame_order.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;
struct MethodInfo;

struct TimedCallDef {
    std::string method;        // an invocable method of the target's class, by its reflected name
    float delay = 0.0f;        // seconds of game time before the first call
    float repeatEvery = 0.0f;  // seconds of game time between calls; 0 calls once
};

class TimedCalls {
public:
    // Schedules `def` on `target`, due at game time `now` + delay; an unknown method is a
    // ContentError raised here, not later.
    void schedule(Component& target, const TimedCallDef& def, double now);
    void cancel(Component& target, std::string_view method);  // every pending call of that name
    void cancelAll(Component& target);
    bool pending(const Component& target, std::string_view method) const;
    size_t size() const { return live_; }
    void clear();

    // Runs every call due at game time `now`, in due order, hidden objects' too (a hidden object
    // runs no frame callbacks, but what it scheduled still falls due).
    // `run` invokes one call and owns the error boundary.
    template <class Run>
    void service(double now, Run&& run);

private:
    struct Entry {
        double due;
        unsigned long long order;  // ties run in scheduling order
        Component* target;
        const MethodInfo* method;
        float repeatEvery;
        bool cancelled;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    void push(Entry e);
    Entry pop();
    std::vector<Entry> heap_;
    unsigned long long nextOrder_ = 0;
    size_t live_ = 0;
};

template <class Run>
void TimedCalls::service(double now, Run&& run) {
    while (!heap_.empty() && heap_.front().due <= now) {
        Entry e = pop();
        if (e.cancelled) continue;
        --live_;
        if (e.repeatEvery > 0.0f) {
            Entry next = e;
            next.due = e.due + e.repeatEvery;
            next.order = nextOrder_++;
            push(next);
            ++live_;
        }
        run(*e.target, *e.method);
    }
}

}  // namespace eng
