#pragma once
// Resumable routines, the classic engine coroutines: a function returning Routine whose body
// suspends on what it waits for and is stepped once per frame by the RoutineScheduler.
//
//   Routine Blink(Lamp& lamp) {
//       while (true) {
//           lamp.Toggle();
//           co_await WaitForSeconds(0.5f);               // scaled time
//       }
//   }
//   RoutineHandle blink = Host::Current().Routines().Run(Blink(lamp), &lamp);
//
// A body can wait for the next frame, for seconds of scaled time, for the end of the frame, for a
// condition (tested when awaited, then once per frame) or for another routine (co_await its handle).
// Unlike a Task, a routine belongs to its scheduler: the scheduler owns every routine frame and
// may destroy it while it is suspended, so a stopped routine never resumes.
#include "engine/core/Weak.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

class Routine;
class RoutineScheduler;

// What a routine body can co_await.
struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;  // scaled game time; zero or less waits one frame
};
struct WaitForCondition {
    explicit WaitForCondition(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};

namespace detail {
struct RoutineState {
    bool done = false;
    size_t slot = SIZE_MAX;  // place in the scheduler's list while the routine runs
    std::vector<std::shared_ptr<RoutineState>> waiters;  // routines that co_await this one
};
class RoutinePromise;
}  // namespace detail

// Refers to a routine that was run; stays valid (and reads as done) after the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    // True once the routine has finished, failed or been stopped; an empty handle is done.
    bool IsDone() const { return !_state || _state->done; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    friend class detail::RoutinePromise;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> _state;
};

namespace detail {

using RoutineWaitKind = std::variant<WaitForNextFrame, WaitForSeconds, WaitForEndOfFrame, WaitForCondition, RoutineHandle>;

template <class W>
concept RoutineAwaitable = requires(W w) { RoutineWaitKind(std::move(w)); };

struct RoutineWait {
    RoutineWaitKind kind;
    int64_t frame = 0;   // frame of the suspension: frame waits resume in a later frame
    uint64_t pass = 0;   // scheduler pass of the suspension: end-of-frame waits resume in a later pass
    double elapsed = 0;  // scaled seconds counted towards WaitForSeconds
};

class RoutinePromise {
public:
    Routine get_return_object();
    // Lazy: the scheduler takes the frame over before the body starts, then runs it at once.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Awaiter {
        RoutinePromise& promise;
        bool await_ready() { return promise.ReadyNow(); }
        void await_suspend(std::coroutine_handle<>) { promise.OnSuspend(); }
        void await_resume() const noexcept {}
    };
    template <RoutineAwaitable W>
    Awaiter await_transform(W awaited) {
        Begin(RoutineWaitKind(std::move(awaited)));
        return {*this};
    }

    // Stopped from inside its own body, or its owner is gone: it ends at its next suspension.
    bool ShouldStop() const { return stopRequested || owner.Expired(); }

    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    RoutineWait wait;
    Weak<Trackable> owner;
    RoutineScheduler* scheduler = nullptr;
    bool running = false;
    bool stopRequested = false;

private:
    void Begin(RoutineWaitKind kind);
    bool ReadyNow();
    void OnSuspend();
};

// Sole owner of a routine's coroutine frame.
class RoutineFrame {
public:
    RoutineFrame() = default;
    explicit RoutineFrame(std::coroutine_handle<RoutinePromise> handle) : _handle(handle) {}
    RoutineFrame(RoutineFrame&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    RoutineFrame& operator=(RoutineFrame&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~RoutineFrame() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    std::coroutine_handle<RoutinePromise> Handle() const { return _handle; }
    RoutinePromise& Promise() const { return _handle.promise(); }
    // Destroys the frame without resuming it; the locals of a suspended body are destroyed.
    void Reset() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }

private:
    std::coroutine_handle<RoutinePromise> _handle;
};

}  // namespace detail

// The return type of a routine body. Holds the body, not yet started, until it is run on a
// scheduler; a Routine that is never run is destroyed without its body having run.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    bool IsValid() const { return static_cast<bool>(_frame); }

private:
    friend class detail::RoutinePromise;
    friend class RoutineScheduler;
    explicit Routine(detail::RoutineFrame frame) : _frame(std::move(frame)) {}
    detail::RoutineFrame _frame;
};

inline Routine detail::RoutinePromise::get_return_object() {
    return Routine(RoutineFrame(std::coroutine_handle<RoutinePromise>::from_promise(*this)));
}

}  // namespace Engine
