/*
 * Holds the parts of tasks that don't depend on the result type: frame memory from a block pool,
 * telling cancellation from failure, and the hand-over to the waiter when a body ends. The
 * promise's destructor sends a failure nobody observed to LogUnobservedTaskError, which prefers
 * the current handler to the log.
 */
#include "engine/tasks/Task.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/tasks/UnobservedTaskErrors.h"


namespace Engine {
namespace detail {
void* PromiseBase::operator new(std::size_t size) { return TakeBlock(size); }
void PromiseBase::operator delete(void* frame, std::size_t size) noexcept { GiveBlock(frame, size); }

void LogUnobservedTaskError(const std::exception_ptr& error) {
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "an error of an unknown type";
    }
    if (const UnobservedTaskErrorHandler* handler = UnobservedTaskErrorHandler::Current())
        handler->Handle(message);
    else
        Log::Error("Unobserved task error: {0}", message);
}

bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TaskCanceledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::coroutine_handle<> PromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    // Resume the waiter by symmetric transfer, so that long chains of completions don't grow the stack.
    std::coroutine_handle<> next = std::noop_coroutine();
    // The waiter is taken out before Release, which gives up the coroutine's own reference and can
    // free the promise. A Task handle still held keeps the frame, and the result in it, alive.
    if (WaitNode* node = std::exchange(promise._continuation, nullptr)) next = Unpark(*node);
    promise.Release();  // may destroy this frame; nothing of it is touched after
    return next;
}

}  // namespace detail

UnobservedTaskErrorHandler::UnobservedTaskErrorHandler(std::function<void(const std::string&)> handle)
    : _handle(std::move(handle)) {}

UnobservedTaskErrorHandler::~UnobservedTaskErrorHandler() = default;

UnobservedTaskErrorHandler* UnobservedTaskErrorHandler::Current() {
    return ScopedCurrent<UnobservedTaskErrorHandler>::Get();
}

Task<> CompletedTask() { co_return; }

Task<> FromException(std::exception_ptr error) {
    std::rethrow_exception(error);
    // Not reached, but it makes the function a coroutine, so the error ends up in the returned
    // task instead of being thrown at the caller.
    co_return;
}

Task<> CanceledTask() {
    throw TaskCanceledError();
    co_return;
}

}  // namespace Engine
