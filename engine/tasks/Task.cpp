#include "engine/tasks/Task.h"

#include "engine/core/Log.h"
#include "engine/tasks/UnobservedTaskErrors.h"

#include <cstddef>
#include <new>

namespace Engine {
namespace detail {
// AddressSanitizer builds take coroutine frames from the heap, so that a frame used after it was
// freed is still caught.
#ifndef __SANITIZE_ADDRESS__
namespace {

// Freed frames by size, in steps of 64 bytes up to 1 KB; larger ones go straight to the heap.
class FramePool {
public:
    void* Take(std::size_t size) {
        const std::size_t c = SizeClass(size);
        if (c >= kSizes) return ::operator new(size);
        if (Node* node = _free[c]) {
            _free[c] = node->next;
            return node;
        }
        return ::operator new((c + 1) * kGrain);
    }

    void Give(void* frame, std::size_t size) noexcept {
        const std::size_t c = SizeClass(size);
        if (c >= kSizes || _closed) {
            ::operator delete(frame);
            return;
        }
        _free[c] = new (frame) Node{_free[c]};
    }

    // At the thread's end; a frame freed later (by a static's destructor) goes to the heap.
    void Close() noexcept {
        _closed = true;
        for (Node*& list : _free)
            while (Node* node = list) {
                list = node->next;
                ::operator delete(node);
            }
    }

private:
    struct Node {
        Node* next;
    };
    static constexpr std::size_t kGrain = 64, kSizes = 16;
    static std::size_t SizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

    Node* _free[kSizes] = {};
    bool _closed = false;
};

// Trivially destructible, so it outlives the closer in Pool.
thread_local FramePool framePool;

struct FramePoolCloser {
    ~FramePoolCloser() { framePool.Close(); }
};

FramePool& Pool() {
    thread_local FramePoolCloser closer;  // made with the thread's first frame, gone with the thread
    return framePool;
}

}  // namespace

void* PromiseBase::operator new(std::size_t size) { return Pool().Take(size); }
void PromiseBase::operator delete(void* frame, std::size_t size) noexcept { framePool.Give(frame, size); }
#else
void* PromiseBase::operator new(std::size_t size) { return ::operator new(size); }
void PromiseBase::operator delete(void* frame, std::size_t) noexcept { ::operator delete(frame); }
#endif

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
    if (WaitNode* node = std::exchange(promise._continuation, nullptr)) next = Unpark(*node);
    promise.Release();  // may destroy this frame; nothing of it is touched after
    return next;
}

}  // namespace detail

namespace {
UnobservedTaskErrorHandler* currentHandler = nullptr;
}

UnobservedTaskErrorHandler::UnobservedTaskErrorHandler(std::function<void(const std::string&)> handle)
    : _handle(std::move(handle)), _previous(currentHandler) {
    currentHandler = this;
}

UnobservedTaskErrorHandler::~UnobservedTaskErrorHandler() { currentHandler = _previous; }

UnobservedTaskErrorHandler* UnobservedTaskErrorHandler::Current() { return currentHandler; }

Task<> CompletedTask() { co_return; }

Task<> FromException(std::exception_ptr error) {
    std::rethrow_exception(error);
    co_return;
}

Task<> CanceledTask() {
    throw TaskCanceledError();
    co_return;
}

}  // namespace Engine
