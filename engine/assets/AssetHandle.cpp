#include "engine/assets/AssetHandle.h"

#include "engine/tasks/Signal.h"

#include <algorithm>

namespace Engine {

LoadOperation::Watch::Watch(LoadOperation& operation, std::function<void()> changed)
    : operation_(operation), changed_(std::move(changed)) {
    operation_.watches_.push_back(this);
}

LoadOperation::Watch::~Watch() {
    auto& watches = operation_.watches_;
    auto it = std::find(watches.begin(), watches.end(), this);
    if (operation_.notifying_ > 0)
        *it = nullptr;  // the notifying loop compacts the list
    else
        watches.erase(it);
}

void LoadOperation::Notify() {
    // A watcher may resume a task that ends other watches or starts new ones: slots, not iterators.
    ++notifying_;
    for (size_t i = 0; i < watches_.size(); ++i)
        if (Watch* watch = watches_[i]) {
            auto changed = watch->changed_;  // the call may end the watch that holds it
            changed();
        }
    if (--notifying_ == 0) std::erase(watches_, nullptr);
}

Task<> WaitForLoad(std::shared_ptr<LoadOperation> operation, CancellationToken token,
                   std::function<void(float)> onProgress) {
    token.ThrowIfCancellationRequested();
    if (operation->IsDone()) co_return;
    Signal wake;
    LoadOperation::Watch watch(*operation, [&] {
        if (onProgress) onProgress(operation->Progress());
        if (operation->IsDone()) wake.Set();
    });
    // Cancellation wakes the wait at once, so an owner that cancels and then goes away is never
    // resumed into later.
    CancellationRegistration registration = token.Register([&] { wake.Set(); });
    co_await wake;
    if (!operation->IsDone()) throw TaskCanceledError();
}

}  // namespace Engine
