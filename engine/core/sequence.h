// Sequences: C++20 coroutines that wait and resume, owned by a component and driven by the
// engine's Sequences service in the frame's sequence phase. A sequence ends when its component
// is destroyed or its object hidden.
//
//   eng::Sequence Blink() { while (true) { co_await eng::WaitForSeconds{0.5f}; toggle(); } }
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace eng {

class AsyncOperation;

struct WaitForSeconds { float seconds; };          // seconds of game time (frozen at time scale 0)
struct WaitForSecondsRealtime { float seconds; };  // seconds of real time
struct NextFrame {};                               // resumes in the next frame's sequence phase

enum class WaitKind { None, GameTime, RealTime, Frame, Operation };

class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;   // game or real seconds since start, by `wait`
        long long frame = 0;  // the frame in which a NextFrame wait began
        std::shared_ptr<AsyncOperation> operation;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(std::shared_ptr<AsyncOperation> op);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace eng
