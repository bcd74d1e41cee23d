// The running sequences of the engine context, resumed once per frame in the sequence phase.
// Owned by the engine context.
#pragma once

#include <vector>

#include "engine/core/sequence.h"

namespace eng {

class Component;
class Log;
struct Time;

class Sequences {
public:
    Sequences(const Time& time, Log& log) : time_(time), log_(log) {}
    ~Sequences();
    Sequences(const Sequences&) = delete;
    Sequences& operator=(const Sequences&) = delete;

    // Runs `seq` up to its first wait and keeps it, owned by `owner`.
    void start(Component& owner, Sequence seq);
    void stopAll(const Component& owner);
    void clear();
    // Resumes every sequence whose wait is over; finished ones are destroyed.
    void resume();
    size_t size() const { return running_.size(); }

    // The clock seen by waits that begin inside a sequence.
    static const Time& clock();

private:
    struct Running {
        Component* owner;
        Sequence::Handle handle;
    };
    bool ready(const Sequence::promise_type& p) const;
    // Resumes and returns whether the sequence is still running.
    bool step(Running& r);

    const Time& time_;
    Log& log_;
    std::vector<Running> running_;
    bool resuming_ = false;
};

}  // namespace eng
