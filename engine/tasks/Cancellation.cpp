/*
 * Links a source, its tokens and their registrations through one shared state. Register stores a
 * callback under an id, Cancel sets the flag and then runs the stored list, and Dispose erases the
 * entry with its id.
 */
#include "engine/tasks/Cancellation.h"

#include <algorithm>
#include <utility>

namespace Engine {

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Dispose();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    if (auto state = _state.lock())
        std::erase_if(state->callbacks, [&](auto& entry) { return entry.first == _id; });
    _state.reset();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state) return {};
    if (_state->requested) {
        callback();
        return {};
    }
    uint64_t id = _state->nextId++;
    _state->callbacks.emplace_back(id, std::move(callback));
    return CancellationRegistration(_state, id);
}

void CancellationSource::Cancel() {
    if (_state->requested) return;
    // Set before the callbacks run, so that a Register made inside one calls back at once and a
    // nested Cancel returns.
    _state->requested = true;
    // Callbacks may dispose registrations (their own included): take the list first.
    auto callbacks = std::move(_state->callbacks);
    _state->callbacks.clear();
    for (auto& [id, callback] : callbacks) callback();
}

}  // namespace Engine
