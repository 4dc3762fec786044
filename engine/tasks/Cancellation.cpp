#include "engine/tasks/Cancellation.h"

#include <algorithm>
#include <utility>

namespace Engine {

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Dispose();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    if (auto state = state_.lock())
        std::erase_if(state->callbacks, [&](auto& entry) { return entry.first == id_; });
    state_.reset();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_) return {};
    if (state_->requested) {
        callback();
        return {};
    }
    uint64_t id = state_->nextId++;
    state_->callbacks.emplace_back(id, std::move(callback));
    return CancellationRegistration(state_, id);
}

void CancellationSource::Cancel() {
    if (state_->requested) return;
    state_->requested = true;
    // Callbacks may dispose registrations (their own included): take the list first.
    auto callbacks = std::move(state_->callbacks);
    state_->callbacks.clear();
    for (auto& [id, callback] : callbacks) callback();
}

}  // namespace Engine
