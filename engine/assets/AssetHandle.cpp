#include "engine/assets/AssetHandle.h"

#include "engine/tasks/Signal.h"

#include <algorithm>

namespace Engine {

LoadOperation::Watch::Watch(LoadOperation& operation, std::function<void()> changed)
    : _operation(operation), _changed(std::move(changed)) {
    _operation._watches.push_back(this);
}

LoadOperation::Watch::~Watch() {
    auto& watches = _operation._watches;
    auto it = std::find(watches.begin(), watches.end(), this);
    if (_operation._notifying > 0)
        *it = nullptr;  // the notifying loop compacts the list
    else
        watches.erase(it);
}

void LoadOperation::Notify() {
    // A watcher may resume a task that ends other watches or starts new ones: slots, not iterators.
    ++_notifying;
    for (size_t i = 0; i < _watches.size(); ++i)
        if (Watch* watch = _watches[i]) {
            auto changed = watch->_changed;  // the call may end the watch that holds it
            changed();
        }
    if (--_notifying == 0) std::erase(_watches, nullptr);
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
