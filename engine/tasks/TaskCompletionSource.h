#pragma once
// A task completed by code rather than by a coroutine body: a tap, a loaded asset, a finished
// animation. Completing it resumes its waiter at once.
#include "engine/tasks/Signal.h"
#include "engine/tasks/Task.h"

#include <exception>
#include <memory>
#include <optional>

namespace Engine {

template <class T = void>
class TaskCompletionSource {
    struct State {
        Signal signal;
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::exception_ptr error;
    };

public:
    TaskCompletionSource() : state_(std::make_shared<State>()), task_(Wait(state_)) {}

    // The task; hand it out once.
    Task<T> GetTask() { return std::move(task_); }
    bool IsCompleted() const { return state_->signal.IsSet(); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        if (IsCompleted()) return false;
        state_->value.emplace(std::move(value));
        state_->signal.Set();
        return true;
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        if (IsCompleted()) return false;
        state_->signal.Set();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (IsCompleted()) return false;
        state_->error = std::move(error);
        state_->signal.Set();
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(TaskCanceledError())); }

private:
    static Task<T> Wait(std::shared_ptr<State> state) {
        co_await state->signal;
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) co_return std::move(*state->value);
    }

    std::shared_ptr<State> state_;
    Task<T> task_;
};

}  // namespace Engine
