#include "runtime/actions/AsyncAction.h"

#include "runtime/actions/ActionGraph.h"

#include <string>

namespace Quill::Actions::Async {

namespace {

// Runs start eagerly, so a child starts on its parent's native stack.
thread_local int nesting = 0;

struct NestingGuard {
    NestingGuard() {
        if (nesting >= kMaxNesting)
            throw std::runtime_error("actions nested deeper than " + std::to_string(kMaxNesting) + " levels");
        ++nesting;
    }
    ~NestingGuard() { --nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

}  // namespace

Engine::Task<> BaseAsyncAction::Execute(Engine::CancellationToken cancellationToken) {
    NestingGuard guard;
    return Run(std::move(cancellationToken));
}

Engine::Task<> BaseAsyncAction::Run(Engine::CancellationToken cancellationToken) {
    // A script may drop its last reference while the action runs; the run keeps it alive.
    std::shared_ptr<BaseAsyncAction> keepAlive = weak_from_this().lock();
    co_await OnExecute(std::move(cancellationToken));
    // Subscribers at the moment of completion, even if a callback subscribes more.
    std::vector<std::function<void()>> subscribers = OnComplete;
    for (auto& callback : subscribers) callback();
}

BaseAsyncAction& BaseAsyncAction::WhenComplete(std::function<void()> action) {
    OnComplete.push_back(std::move(action));
    return *this;
}

}  // namespace Quill::Actions::Async
