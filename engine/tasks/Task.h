#pragma once
// Awaitable tasks on C++20 coroutines. A task starts eagerly: calling a coroutine that returns
// Task runs its body at once, up to its first suspension. It then completes, fails with an
// exception, or ends with TaskCanceledError. Awaiting a completed task does not suspend; when an
// awaited task completes, the awaiting coroutine resumes at once, on the same stack.
//
// A Task handle shares ownership of the coroutine frame with the running coroutine: dropping the
// handle of a running task lets it run on (fire and forget). An error that nobody observed (by
// awaiting, Result or Exception) is written to the log when the task's frame goes away.
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/WaitNode.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine {

template <class T = void>
class Task;

enum class TaskStatus { Running, Succeeded, Failed, Canceled };

namespace detail {

void LogUnobservedTaskError(const std::exception_ptr& error);
bool IsCancellation(const std::exception_ptr& error);

class PromiseBase {
public:
    PromiseBase() : _scope(CurrentScope()) {}
    ~PromiseBase() {
        if (_status == TaskStatus::Failed && !_observed) LogUnobservedTaskError(_error);
    }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    // Coroutine frames are reused from a per-thread pool of freed ones: a level's scripts start
    // and end tasks every frame, and a heap allocation apiece would dominate their cost.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    ScopeData* Scope() const { return _scope; }
    TaskStatus Status() const { return _status; }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() noexcept {}
        PromiseBase& promise;
    };
    FinalAwaiter final_suspend() noexcept { return {*this}; }

    void unhandled_exception() noexcept {
        _error = std::current_exception();
        _status = IsCancellation(_error) ? TaskStatus::Canceled : TaskStatus::Failed;
    }

    void AddRef() { ++_refs; }
    void Release() {
        if (--_refs == 0) _self.destroy();
    }

    // Rethrows the error of a task that did not succeed.
    void RethrowIfFailed() {
        _observed = true;
        if (_error) std::rethrow_exception(_error);
    }
    std::exception_ptr Exception() {
        _observed = true;
        return _error;
    }
    void SetContinuation(WaitNode* node) {
        if (node && _continuation) throw std::logic_error("a task can be awaited by one waiter only");
        _continuation = node;
    }

protected:
    std::coroutine_handle<> _self;
    TaskStatus _status = TaskStatus::Running;

private:
    ScopeData* _scope;
    std::exception_ptr _error;
    WaitNode* _continuation = nullptr;
    int _refs = 1;  // the running coroutine, then one per Task handle
    bool _observed = false;
};

template <class T>
class Promise : public PromiseBase {
public:
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        _value.emplace(std::forward<U>(value));
        _status = TaskStatus::Succeeded;
    }
    T& Value() {
        RethrowIfFailed();
        return *_value;
    }

private:
    std::optional<T> _value;
};

template <>
class Promise<void> : public PromiseBase {
public:
    Task<void> get_return_object();
    void return_void() { _status = TaskStatus::Succeeded; }
    void Value() { RethrowIfFailed(); }
};

// Waits for a task from inside another task's coroutine.
template <class T>
struct TaskAwaiter final : WaitNode {
    Promise<T>* promise;

    explicit TaskAwaiter(Promise<T>* p) : promise(p) {}
    bool await_ready() const { return promise->Status() != TaskStatus::Running; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> awaiting) {
        if (!Park(*this, awaiting, awaiting.promise().Scope())) return false;
        promise->SetContinuation(this);
        return true;
    }
    decltype(auto) await_resume() {
        if (canceled) throw TaskCanceledError();
        if constexpr (std::is_void_v<T>)
            promise->Value();
        else
            return promise->Value();
    }
    void Detach() override { promise->SetContinuation(nullptr); }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;

    Task() = default;
    explicit Task(promise_type* promise) : _promise(promise) {}
    Task(Task&& other) noexcept : _promise(std::exchange(other._promise, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            _promise = std::exchange(other._promise, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool IsValid() const { return _promise != nullptr; }
    TaskStatus Status() const { return _promise->Status(); }
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsSucceeded() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Failed; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // The error of a failed or cancelled task (null otherwise); counts as observing it.
    std::exception_ptr Exception() const { return _promise->Exception(); }
    // The result of a completed task; rethrows its error. Not for running tasks.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw std::logic_error("Result of a task that is still running");
        return _promise->Value();
    }

    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(_promise); }

    // Lets the task run on without a handle; an error it ends with goes to the log.
    void Forget() && { Reset(); }

private:
    void Reset() {
        if (_promise) std::exchange(_promise, nullptr)->Release();
    }
    promise_type* _promise = nullptr;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() {
    _self = std::coroutine_handle<Promise<T>>::from_promise(*this);
    AddRef();
    return Task<T>(this);
}
inline Task<void> Promise<void>::get_return_object() {
    _self = std::coroutine_handle<Promise<void>>::from_promise(*this);
    AddRef();
    return Task<void>(this);
}
}  // namespace detail

// Already finished tasks.
Task<> CompletedTask();
template <class T>
Task<T> FromResult(T value) {
    co_return value;
}
Task<> FromException(std::exception_ptr error);
Task<> CanceledTask();

}  // namespace Engine
