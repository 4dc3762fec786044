/*
 * Hands each task to a detached watcher that reports to one shared state, then waits for that
 * state's signal. The first failure, a cancellation or the last success sets the signal, and later
 * reports are ignored.
 */
#include "engine/tasks/WhenAll.h"

#include "engine/tasks/Signal.h"

#include <memory>

namespace Engine {
namespace {

struct WhenAllState {
    size_t remaining;
    Signal done;
    std::exception_ptr error;

    void Finish(std::exception_ptr failure) {
        if (done.IsSet()) return;
        if (failure) {
            error = std::move(failure);
            done.Set();
        } else if (--remaining == 0) {
            done.Set();
        }
    }
};

Task<> Watch(Task<> task, std::shared_ptr<WhenAllState> state) {
    std::exception_ptr failure;
    try {
        co_await task;
    } catch (...) {
        failure = std::current_exception();  // handed on: WhenAll rethrows it
    }
    state->Finish(std::move(failure));
}

}  // namespace

Task<> WhenAll(std::vector<Task<>> tasks, CancellationToken token) {
    // Shared, because watchers of tasks that are still running can outlive this coroutine.
    auto state = std::make_shared<WhenAllState>();
    state->remaining = tasks.size();
    if (tasks.empty()) co_return;
    for (Task<>& task : tasks) Watch(std::move(task), state).Forget();
    CancellationRegistration registration = token.Register([state] {
        state->Finish(std::make_exception_ptr(TaskCanceledError()));
    });
    co_await state->done;
    // Cancellation arrives here too, stored as a TaskCanceledError like the failure of a task.
    if (state->error) std::rethrow_exception(state->error);
}

}  // namespace Engine
