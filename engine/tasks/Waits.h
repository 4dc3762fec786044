#pragma once
// Frame-driven waits for task coroutines:
//   co_await NextFrame();
//   co_await WaitUntil([&] { return door.IsOpen(); });   // tested once per frame, from the next
//   co_await Delay(250);                                 // milliseconds of scaled time
// Each takes an optional cancellation token: a wait whose token is cancelled ends with
// TaskCanceledError (checked when it starts and once per frame).
//
// GCC 12 destroys a temporary twice when it is made inside a co_await operand and has a
// non-trivial destructor: a lambda capturing a shared_ptr or Weak by value, or the result of ?:.
// Name such a wait first (auto wait = WaitUntil([p] {...}); co_await wait;).
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Time.h"

#include <utility>

namespace Engine {

enum class DelayType { Scaled, Unscaled };

namespace detail {

// Every wait is first tested in the update phase of the frame after the one it began in, wherever
// in that frame it began: a condition that already holds, or a zero delay, still lets the rest of
// the frame run before the awaiting task goes on.
template <class Derived>
struct PollAwaiter : PollNode {
    int64_t startFrame = Time::FrameCount();

    bool await_ready() {
        if (token.IsCancellationRequested()) return canceled = true;
        return false;
    }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> awaiting) {
        if (!Park(*this, awaiting, awaiting.promise().Scope())) return false;
        TaskScheduler::Current().AddPoll(*this);
        return true;
    }
    void await_resume() {
        if (canceled) throw TaskCanceledError();
        if (error) std::rethrow_exception(error);
    }
};

struct NextFrameAwaiter final : PollAwaiter<NextFrameAwaiter> {
    explicit NextFrameAwaiter(CancellationToken t) { token = std::move(t); }
    bool Ready(const FrameTick& tick) override { return tick.frame > startFrame; }
};

template <class F>
struct UntilAwaiter final : PollAwaiter<UntilAwaiter<F>> {
    F predicate;
    UntilAwaiter(F p, CancellationToken t) : predicate(std::move(p)) { this->token = std::move(t); }
    bool Ready(const FrameTick& tick) override { return tick.frame > this->startFrame && predicate(); }
};

struct DelayAwaiter final : PollAwaiter<DelayAwaiter> {
    double remaining;
    DelayType type;
    DelayAwaiter(int milliseconds, DelayType t, CancellationToken c) : remaining(milliseconds / 1000.0), type(t) {
        token = std::move(c);
    }
    bool Ready(const FrameTick& tick) override {
        // The frame that started the delay does not count towards it.
        if (tick.frame <= startFrame) return false;
        remaining -= type == DelayType::Scaled ? tick.deltaTime : tick.unscaledDeltaTime;
        return remaining <= 1e-7;
    }
};

}  // namespace detail

inline detail::NextFrameAwaiter NextFrame(CancellationToken token = {}) {
    return detail::NextFrameAwaiter(std::move(token));
}

template <class F>
detail::UntilAwaiter<F> WaitUntil(F predicate, CancellationToken token = {}) {
    return detail::UntilAwaiter<F>(std::move(predicate), std::move(token));
}

inline detail::DelayAwaiter Delay(int milliseconds, DelayType type = DelayType::Scaled,
                                  CancellationToken token = {}) {
    return detail::DelayAwaiter(milliseconds, type, std::move(token));
}
inline detail::DelayAwaiter Delay(int milliseconds, CancellationToken token) {
    return Delay(milliseconds, DelayType::Scaled, std::move(token));
}

}  // namespace Engine
