#include "runtime/actions/AsyncAction.h"

namespace Quill::Actions::Async {

Engine::Task<> BaseAsyncAction::Execute(Engine::CancellationToken cancellationToken) {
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
