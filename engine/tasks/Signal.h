#pragma once
// A one-shot event that one coroutine can wait on and code can set. Setting it resumes the waiter
// at once, on the caller's stack. The building block of completion sources and WhenAll.
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/WaitNode.h"

#include <coroutine>

namespace Engine {

class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    // A signal that goes away with a waiter cancels it, so the waiter never resumes into freed memory.
    ~Signal();

    bool IsSet() const { return _set; }
    void Set();

    struct Awaiter final : detail::WaitNode {
        Signal& signal;
        explicit Awaiter(Signal& s) : signal(s) {}
        bool await_ready() const { return signal._set; }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> awaiting) {
            if (signal._waiter) throw std::logic_error("a signal can be awaited by one waiter only");
            if (!detail::Park(*this, awaiting, awaiting.promise().Scope())) return false;
            signal._waiter = this;
            return true;
        }
        void await_resume() const {
            if (canceled) throw TaskCanceledError();
        }
        void Detach() override { signal._waiter = nullptr; }
    };
    Awaiter operator co_await() { return Awaiter(*this); }

private:
    bool _set = false;
    Awaiter* _waiter = nullptr;
};

}  // namespace Engine
