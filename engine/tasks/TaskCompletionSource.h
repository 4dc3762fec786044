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
    TaskCompletionSource() : _state(std::make_shared<State>()), _task(Wait(_state)) {}

    // The task; hand it out once.
    Task<T> GetTask() { return std::move(_task); }
    bool IsCompleted() const { return _state->signal.IsSet(); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        if (IsCompleted()) return false;
        _state->value.emplace(std::move(value));
        _state->signal.Set();
        return true;
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        if (IsCompleted()) return false;
        _state->signal.Set();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (IsCompleted()) return false;
        _state->error = std::move(error);
        _state->signal.Set();
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(TaskCanceledError())); }

private:
    static Task<T> Wait(std::shared_ptr<State> state) {
        co_await state->signal;
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) co_return std::move(*state->value);
    }

    std::shared_ptr<State> _state;
    Task<T> _task;
};

}  // namespace Engine
