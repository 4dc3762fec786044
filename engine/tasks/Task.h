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
    PromiseBase() : scope_(CurrentScope()) {}
    ~PromiseBase() {
        if (status_ == TaskStatus::Failed && !observed_) LogUnobservedTaskError(error_);
    }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    ScopeData* Scope() const { return scope_; }
    TaskStatus Status() const { return status_; }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() noexcept {}
        PromiseBase& promise;
    };
    FinalAwaiter final_suspend() noexcept { return {*this}; }

    void unhandled_exception() noexcept {
        error_ = std::current_exception();
        status_ = IsCancellation(error_) ? TaskStatus::Canceled : TaskStatus::Failed;
    }

    void AddRef() { ++refs_; }
    void Release() {
        if (--refs_ == 0) self_.destroy();
    }

    // Rethrows the error of a task that did not succeed.
    void RethrowIfFailed() {
        observed_ = true;
        if (error_) std::rethrow_exception(error_);
    }
    std::exception_ptr Exception() {
        observed_ = true;
        return error_;
    }
    void SetContinuation(WaitNode* node) {
        if (node && continuation_) throw std::logic_error("a task can be awaited by one waiter only");
        continuation_ = node;
    }

protected:
    std::coroutine_handle<> self_;
    TaskStatus status_ = TaskStatus::Running;

private:
    ScopeData* scope_;
    std::exception_ptr error_;
    WaitNode* continuation_ = nullptr;
    int refs_ = 1;  // the running coroutine, then one per Task handle
    bool observed_ = false;
};

template <class T>
class Promise : public PromiseBase {
public:
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
        status_ = TaskStatus::Succeeded;
    }
    T& Value() {
        RethrowIfFailed();
        return *value_;
    }

private:
    std::optional<T> value_;
};

template <>
class Promise<void> : public PromiseBase {
public:
    Task<void> get_return_object();
    void return_void() { status_ = TaskStatus::Succeeded; }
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
    explicit Task(promise_type* promise) : promise_(promise) {}
    Task(Task&& other) noexcept : promise_(std::exchange(other.promise_, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            promise_ = std::exchange(other.promise_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool IsValid() const { return promise_ != nullptr; }
    TaskStatus Status() const { return promise_->Status(); }
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsSucceeded() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Failed; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // The error of a failed or cancelled task (null otherwise); counts as observing it.
    std::exception_ptr Exception() const { return promise_->Exception(); }
    // The result of a completed task; rethrows its error. Not for running tasks.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw std::logic_error("Result of a task that is still running");
        return promise_->Value();
    }

    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(promise_); }

    // Lets the task run on without a handle; an error it ends with goes to the log.
    void Forget() && { Reset(); }

private:
    void Reset() {
        if (promise_) std::exchange(promise_, nullptr)->Release();
    }
    promise_type* promise_ = nullptr;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() {
    self_ = std::coroutine_handle<Promise<T>>::from_promise(*this);
    AddRef();
    return Task<T>(this);
}
inline Task<void> Promise<void>::get_return_object() {
    self_ = std::coroutine_handle<Promise<void>>::from_promise(*this);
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
